// The keyboard's native export of com.qorun.tovaro.TovaroRenderer. The host's keyboard (shown and
// hidden through the host methods "ShowKeyboard" and "HideKeyboard", see HostKeyboard) edits its
// own copy of the text and hands the whole text back from its UI thread; the text is converted
// here, on the calling thread, and carried to the engine thread.
#include <jni.h>

#include "engine/host/HostKeyboard.h"
#include "engine/platform/jni/JniSupport.h"

extern "C" {

/// The keyboard's whole text; `done` is true when its return ("done") key closed it. A null text
/// counts as "".
JNIEXPORT void JNICALL Java_com_qorun_tovaro_TovaroRenderer_nativeCommitText(JNIEnv* env, jclass,
                                                                             jstring text,
                                                                             jboolean done) {
    engine::HostKeyboard::getInstance()->commitFromHost(engine::JniSupport::toUtf8(env, text),
                                                        done == JNI_TRUE);
}

}  // extern "C"
