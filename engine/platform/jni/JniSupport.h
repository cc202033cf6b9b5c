#pragma once

#include <jni.h>

#include <string>

namespace engine {

/// The JVM side of the library: the virtual machine stored by `JNI_OnLoad`, the calling thread's
/// environment, class and method lookup, and strings in both directions. Lookups that fail clear
/// the pending exception and return null, so callers can take their defaults. Any thread.
class JniSupport {
public:
    /// Stores the virtual machine that loaded the library.
    static void setJavaVM(JavaVM* vm);
    /// The stored virtual machine, or null when no JVM loaded the library.
    static JavaVM* getJavaVM();

    /// The calling thread's environment; a native thread is attached on first use and detached
    /// when it ends. Null without a virtual machine or when attaching fails (logged).
    static JNIEnv* getEnv();

    /// The class `name` (slash notation) as a global reference kept for the process, or null when
    /// the JVM has no such class. The first successful lookup fixes the reference, so looking a
    /// class up from `JNI_OnLoad` makes it reachable from native threads later.
    static jclass findClass(JNIEnv* env, const char* name);
    /// The static method `name` with `signature` of `cls`, or null when the class lacks it.
    static jmethodID getStaticMethod(JNIEnv* env, jclass cls, const char* name,
                                     const char* signature);

    /// Clears a pending exception, printing it with `context` to the log; true if there was one.
    static bool checkException(JNIEnv* env, const char* context);

    /// A Java string as UTF-8 (null gives ""). Characters outside the basic plane become their
    /// four-byte UTF-8 form; an unpaired surrogate becomes U+FFFD.
    static std::string toUtf8(JNIEnv* env, jstring text);
    /// A new local reference to a Java string holding the UTF-8 `text`; malformed bytes become
    /// U+FFFD. Null when the JVM is out of memory (the exception is cleared).
    static jstring newString(JNIEnv* env, const std::string& text);

    /// The UTF-16 to UTF-8 conversion and back, as used above.
    static std::string utf16ToUtf8(const jchar* text, size_t length);
    static std::u16string utf8ToUtf16(const std::string& text);
};

}  // namespace engine
