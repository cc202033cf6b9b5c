#pragma once

#include <string>
#include <typeinfo>

namespace engine {

/// The readable name of a C++ type name as `typeid` gives it ("PauseLayer",
/// "engine::Scene"); the name as given when it cannot be demangled.
std::string demangle(const char* mangled);

/// The readable class name of `object`'s dynamic type.
template <class T>
std::string typeNameOf(const T& object) {
    return demangle(typeid(object).name());
}

}  // namespace engine
