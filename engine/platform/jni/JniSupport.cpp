/*
 * Connects native code to a Java virtual machine: it supplies a JNI environment to the calling
 * thread, looks up classes and static methods, and converts strings between Java's UTF-16 and the
 * engine's UTF-8. The stored machine pointer comes first, since an environment can be had only
 * after it is set, and the lookups and string calls take that environment as an argument. Classes
 * found are shared by all threads through a locked map. Both string directions go through one code
 * point at a time, with U+FFFD standing in for whatever cannot be decoded.
 */
#include "engine/platform/jni/JniSupport.h"

#include <pthread.h>

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The JNI version the library asks its environments for.
constexpr jint kJniVersion = JNI_VERSION_1_4;
constexpr char32_t kReplacement = 0xFFFD;

std::atomic<JavaVM*> gVm{nullptr};
// Holds a value only in threads that getEnv attached itself. pthread runs the destructor just for
// non-null values, so a thread the JVM already knew is not detached from here.
pthread_key_t gDetachKey;
std::once_flag gDetachKeyOnce;

std::mutex gClassesMutex;
std::map<std::string, jclass> gClasses;  // global references, kept for the process

// Runs when a thread that the library attached ends: a thread must leave the JVM before it goes.
void detachThread(void*) {
    if (JavaVM* vm = gVm.load()) vm->DetachCurrentThread();
}

// Expects a code point that is no surrogate and at most U+10FFFF, which both decoders guarantee.
// U+20AC takes the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The 20 bits left after the subtraction are split in two halves: U+1F600 becomes 0xF600,
        // giving the units D83D and DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

// Decodes one UTF-8 sequence at `text[i]`, moving `i` past it. Malformed input (a stray
// continuation byte, an overlong form, a surrogate, a value past U+10FFFF, a cut sequence) yields
// U+FFFD and skips one byte.
char32_t decodeUtf8(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : 0;
    // The last byte needed is at i + extra, so this test keeps the loop below inside the string.
    if (extra == 0 || i + extra >= text.size()) {
        ++i;
        return kReplacement;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three continuation bytes.
    char32_t c = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest value each length may carry, indexed by extra. C0 80 decodes to 0, below 0x80, and
    // is rejected as overlong.
    static const char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return c;
}

}  // namespace

void JniSupport::setJavaVM(JavaVM* vm) {
    // The key must exist before the pointer is published: a thread that sees the machine in getEnv
    // may use the key at once.
    std::call_once(gDetachKeyOnce, [] { pthread_key_create(&gDetachKey, detachThread); });
    gVm.store(vm);
}

JavaVM* JniSupport::getJavaVM() {
    return gVm.load();
}

JNIEnv* JniSupport::getEnv() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, kJniVersion);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) {
        log("JniSupport: the JVM refused an environment (status %d)", static_cast<int>(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        log("JniSupport: could not attach this thread to the JVM");
        return nullptr;
    }
    pthread_setspecific(gDetachKey, env);  // any non-null value arms the destructor
    return static_cast<JNIEnv*>(env);
}

jclass JniSupport::findClass(JNIEnv* env, const char* name) {
    if (!env || !name) return nullptr;
    {
        // The lock is released before FindClass, which can load classes and run Java code. Two
        // threads may therefore look up the same name at once; the emplace below settles which
        // reference stays. Failures are not stored, so a missing class is searched for again on
        // each call.
        std::lock_guard<std::mutex> lock(gClassesMutex);
        auto it = gClasses.find(name);
        if (it != gClasses.end()) return it->second;
    }
    jclass local = env->FindClass(name);
    if (!local) {
        env->ExceptionClear();  // NoClassDefFoundError: the host has no such class
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) {
        env->ExceptionClear();
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(gClassesMutex);
    auto inserted = gClasses.emplace(name, global);
    if (!inserted.second) env->DeleteGlobalRef(global);  // another thread was first
    return inserted.first->second;
}

jmethodID JniSupport::getStaticMethod(JNIEnv* env, jclass cls, const char* name,
                                     const char* signature) {
    if (!env || !cls || !name || !signature) return nullptr;
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    if (!method) env->ExceptionClear();  // NoSuchMethodError: the host lacks it
    return method;
}

bool JniSupport::checkException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) return false;
    log("JniSupport: Java exception in %s", context);
    env->ExceptionDescribe();  // prints the stack trace to stderr and clears the exception
    env->ExceptionClear();
    return true;
}

std::string JniSupport::toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    // Copies the UTF-16 units, leaving nothing to release. JNI's own UTF-8 calls use a modified
    // form that writes characters beyond U+FFFF as two encoded surrogates.
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    return utf16ToUtf8(units.data(), units.size());
}

jstring JniSupport::newString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string units = utf8ToUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is a UTF-16 unit");
    jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                    static_cast<jsize>(units.size()));
    if (!result) checkException(env, "NewString");
    return result;
}

std::string JniSupport::utf16ToUtf8(const jchar* text, size_t length) {
    std::string out;
    // Enough for any input: a single unit needs at most three bytes, and a surrogate pair four for
    // its two units.
    out.reserve(length * 3);
    for (size_t i = 0; i < length; ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Joins a high and a low surrogate: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The extra increment skips the low half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::u16string JniSupport::utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // The result never has more units than the input has bytes: four bytes make two units, and a
    // malformed byte makes one.
    out.reserve(text.size());
    size_t i = 0;
    // Ends for any input, because decodeUtf8 moves i forward by at least one byte.
    while (i < text.size())
        appendUtf16(out, decodeUtf8(text, i));
    return out;
}

}  // namespace engine
