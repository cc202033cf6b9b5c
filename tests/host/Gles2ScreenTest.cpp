// The desktop host's headless runs with `--renderer gles2` (OpenGL ES 2.0 in an EGL offscreen
// context, every frame drawn through GL as on a phone) and with the SDL software renderer, from
// the same seed and clock: the demo screen and the play screen must look the same, and the GLES2
// frame must take one GL draw call per texture run. The two rasterisers put some edges half a
// pixel apart and sample scaled textures at slightly different texels, so the pictures are
// compared with a tolerance (docs/rendering.md has the figures).
#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/egl/EglOffscreenContext.h"
#include "engine/render/PngCapture.h"
#include "host/demo/DemoApp.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/DesktopHost.h"
#include "support/PictureCompare.h"

namespace {

// A channel may be this far off (of 255) and still count as the same ...
constexpr int kTolerance = 16;
// ... and at most this share of the pixels may differ at the same place (edges and texels that
// the rasterisers place differently: 2.3 % of the play screen) ...
constexpr double kMaxDifferingShare = 0.04;
// ... and at most this share may have no matching pixel even one pixel away (0.5 %).
constexpr double kMaxDifferingNearbyShare = 0.01;

struct HostRun {
    int code = -1;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    Json::Value dump;
};

std::string workDir() {
    return (std::filesystem::temp_directory_path() /
            ("tovaro-gles2-screens-" + std::to_string(::getpid())))
        .string();
}

HostRun runHost(desktop::HostOptions options, engine::RendererBackend backend,
                const std::string& dir) {
    options.headless = true;
    options.renderer = backend;
    options.dataDir = dir + "/data";
    options.screenshot = dir + "/screen.png";
    options.dump = dir + "/dump.json";
    options.startTime = 1767225600;
    options.seed = 5;
    HostRun run;
    {
        // The demo screen is the test build's (tovaro-demo): --demo runs it.
        desktop::DesktopHost host(options, [] { return std::make_unique<desktop::DemoApp>(); });
        run.code = host.run();
    }
    EXPECT_TRUE(engine::loadPngRgba(options.screenshot, &run.rgba, &run.width, &run.height));
    std::ifstream in(options.dump);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(Json::Reader().parse(text.str(), run.dump)) << options.dump;
    return run;
}

struct ScreenCase {
    const char* name;
    desktop::HostOptions options;
};

std::vector<ScreenCase> screens() {
    desktop::HostOptions demo;
    demo.demo = true;
    demo.frames = 120;  // the gauge half full, the counter moving
    desktop::HostOptions play;
    play.state = "PlayState";
    play.seconds = 8;  // the tower full, the animals on stage
    return {{"demo", demo}, {"play", play}};
}

TEST(Gles2Screens, TheDemoAndPlayScreensLookAsTheSoftwareRenderersDo) {
    std::string why;
    if (!engine::EglOffscreenContext::create(16, 16, &why)) {
        GTEST_SKIP() << "GLES2 NOT TESTED: no OpenGL ES 2 context through EGL here (" << why
                     << "); scripts/setup installs Mesa's llvmpipe (libegl-mesa0, libgl1-mesa-dri)";
    }
    engine::setLogToStderr(false);
    const std::string dir = workDir();
    const char* keep = std::getenv("TOVARO_SCREENSHOT_DIR");
    for (const ScreenCase& screen : screens()) {
        SCOPED_TRACE(screen.name);
        const std::string base = dir + "/" + screen.name;
        HostRun sdl = runHost(screen.options, engine::RendererBackend::Sdl, base + "-sdl");
        HostRun gles = runHost(screen.options, engine::RendererBackend::Gles2, base + "-gles2");
        ASSERT_EQ(sdl.code, desktop::DesktopHost::kExitOk);
        ASSERT_EQ(gles.code, desktop::DesktopHost::kExitOk);
        ASSERT_EQ(gles.width, sdl.width);
        ASSERT_EQ(gles.height, sdl.height);
        if (keep) {
            engine::savePngRgba(std::string(keep) + "/" + screen.name + "_sdl.png", sdl.width,
                                sdl.height, sdl.rgba);
            engine::savePngRgba(std::string(keep) + "/" + screen.name + "_gles2.png", gles.width,
                                gles.height, gles.rgba);
        }
        // The same game frame on both: the runs are repeatable frame for frame.
        EXPECT_EQ(gles.dump["frame"], sdl.dump["frame"]);

        testing_support::PictureDifference same =
            testing_support::comparePictures(gles.rgba, sdl.rgba, kTolerance);
        EXPECT_LE(same.share(), kMaxDifferingShare) << same.describe(kTolerance);
        testing_support::PictureDifference nearby = testing_support::comparePicturesNearby(
            gles.rgba, sdl.rgba, gles.width, gles.height, kTolerance);
        EXPECT_LE(nearby.share(), kMaxDifferingNearbyShare) << nearby.describe(kTolerance);
        std::cout << "[ " << screen.name << " ] at the same place: " << same.describe(kTolerance)
                  << "\n[ " << screen.name << " ] one pixel away: " << nearby.describe(kTolerance)
                  << "\n";

        // Draw calls against the textures in use: the GLES2 backend draws each batch (a run of
        // one texture, blend mode and clip) in one call, the same batches as the other run's.
        const Json::Value& render = gles.dump["render"];
        EXPECT_EQ(render["backend"].asString(), "gles2");
        EXPECT_EQ(render["glDrawCalls"], render["drawCalls"]);
        EXPECT_EQ(render["drawCalls"], sdl.dump["render"]["drawCalls"]);
        EXPECT_EQ(render["textures"], sdl.dump["render"]["textures"]);
        EXPECT_GE(render["textures"].asUInt(), 2u);
        EXPECT_GE(render["drawCalls"].asUInt(), render["textures"].asUInt());
        std::cout << "[ " << screen.name << " ] " << render["drawCalls"].asUInt()
                  << " draw calls for " << render["textures"].asUInt() << " textures, "
                  << render["triangles"].asUInt() << " triangles\n";
    }
    std::filesystem::remove_all(dir);
    engine::setLogToStderr(true);
}

}  // namespace
