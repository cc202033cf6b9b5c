// The scene graph and the UI reach the platform only through its seams (the font cache for
// glyphs, TextInput for the keyboard, Renderer for drawing): no file there includes a platform
// header, so the same nodes run in a window, under a JVM and headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

std::string repositoryRoot() {
    const std::string here = __FILE__;
    return here.substr(0, here.rfind("/tests/"));
}

TEST(PlatformSeamTest, SceneAndUiNodesIncludeNoPlatformHeader) {
    const std::regex platformInclude(
        R"(^\s*#\s*include\s*[<"](SDL[^>"]*|jni\.h|EGL/[^>"]*|GLES2/[^>"]*)[>"])");
    std::vector<std::string> offenders;
    int files = 0;
    for (const char* folder :
         {"engine/scene", "engine/ui", "engine/actions", "engine/layout", "engine/input"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(repositoryRoot() + "/" + folder)) {
            if (!entry.is_regular_file()) continue;
            const std::string extension = entry.path().extension().string();
            if (extension != ".h" && extension != ".cpp") continue;
            const std::string path = entry.path().string();
            ++files;
            std::ifstream in(path);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                if (std::regex_search(line, platformInclude))
                    offenders.push_back(path + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    EXPECT_GT(files, 20) << "the engine's folders were not found from " << repositoryRoot();
    for (const auto& offender : offenders)
        ADD_FAILURE() << offender;
}

}  // namespace
