#pragma once

#include <string>

namespace engine {
class LabelTTF;
}  // namespace engine

/// The notices the online screens show in the middle of the window while they cannot show their
/// list: offline, connecting, nothing to show. Each is a "Helvetica" 30 white label with anchor
/// (0.5, 0.5) at the window's centre.
class ScreenNotice {
public:
    /// Shown when there is no connection; nothing is asked of the server.
    static constexpr const char* kOfflineText = "无法连接到网络\n\n\n请检查你的网络连接\n是否正常";
    /// Shown while a list is asked for.
    static constexpr const char* kConnectingText = "连接服务器 ...";
    static constexpr const char* kFont = "Helvetica";
    static constexpr float kFontSize = 30;

    /// A new notice with `text`, named `name` (autoreleased; the caller adds it).
    static engine::LabelTTF* Create(const std::string& text, const std::string& name);
};
