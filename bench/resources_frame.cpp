// What one play-screen frame costs the resource nodes: about 40 sprites in a batch, a dozen
// labels and a few gauges, drawn into a renderer that only counts. Run side by side: a frame
// whose labels keep their strings, and one whose labels all change every frame.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/resources/BitmapFont.h"
#include "engine/resources/FontTable.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

using namespace engine;

namespace {

constexpr int kSprites = 40;        // sprites per frame
constexpr int kBitmapLabels = 8;    // labels per frame
constexpr int kTrueTypeLabels = 4;  // labels per frame
constexpr int kGauges = 4;          // gauges per frame
// Absolute path of a system font, so this benchmark depends on the machine's installed fonts. The
// starting label text mixes Chinese characters and digits, and the face has to cover both.
constexpr const char* kFace = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

Texture2D* blank(int w, int h) {
    // Every byte is 255, which gives opaque white RGBA pixels. The cast makes the whole product
    // size_t: 200 x 20 needs 16000 bytes.
    return Texture2D::createWithPixels(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255), "b");
}

// A digits font on a 256 x 32 page written to a temporary folder.
std::string writeDigitsFont() {
    std::string dir = (std::filesystem::temp_directory_path() / "tovaro-bench-XXXXXX").string();
    // mkdtemp replaces the X's inside `dir` itself, so the paths built below use the folder really
    // created.
    if (!::mkdtemp(dir.data())) return "";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0xffffffff);
    IMG_SavePNG(s, (dir + "/digits.png").c_str());
    SDL_FreeSurface(s);
    std::ofstream fnt(dir + "/digits.fnt");
    fnt << "common lineHeight=32 base=26 scaleW=256 scaleH=32 pages=1 packed=0\n"
        << "page id=0 file=\"digits.png\"\n";
    // Ids 48 to 57 are the characters '0' to '9', in cells 20 pixels apart: '7' is id 55 at x=140.
    // The last digit ends at 198, just before the comma's glyph at 200.
    for (int d = 0; d < 10; ++d)
        fnt << "char id=" << 48 + d << " x=" << d * 20 << " y=0 width=18 height=28 xoffset=1"
            << " yoffset=2 xadvance=20 page=0 chnl=15\n";
    // Id 44 is the comma, needed by the labels' starting text "1,234,567".
    fnt << "char id=44 x=200 y=0 width=6 height=28 xoffset=1 yoffset=2 xadvance=8 page=0\n";
    // The stream's destructor flushes and closes the file on return, so the description is
    // complete before a label loads it.
    return dir + "/digits.fnt";
}

// Builds the node tree once and redraws it on demand, so the benchmark loops time drawing and
// label changes without the setup.
class Frame {
public:
    Frame() : renderer_(Size(704, 1056)) {
        root_ = Node::create();
        Texture2D* sheet = blank(512, 512);
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, kSprites);
        // Eight sprites to a row, five rows: sprite 10 is column 2, row 1, so it takes the sheet
        // from (128, 64), stands at (200, 280) and is turned by 10.
        for (int i = 0; i < kSprites; ++i) {
            Sprite* s = Sprite::createWithTexture(
                sheet, Rect(float(i % 8) * 64, float(i / 8) * 64, 60, 60));
            s->setPosition(float(i % 8) * 80 + 40, float(i / 8) * 80 + 200);
            s->setRotation(float(i));
            batch->addChild(s);
        }
        root_->addChild(batch);
        const std::string fnt = writeDigitsFont();
        for (int i = 0; i < kBitmapLabels; ++i) {
            LabelBMFont* l = LabelBMFont::create("1,234,567", fnt);
            l->setPosition(350, 900 - 40.0f * i);
            root_->addChild(l);
            bitmap_.push_back(l);
        }
        for (int i = 0; i < kTrueTypeLabels; ++i) {
            LabelTTF* l = LabelTTF::create("金币 12345", kFace, 24);
            l->setPosition(350, 500 - 40.0f * i);
            root_->addChild(l);
            ttf_.push_back(l);
        }
        for (int i = 0; i < kGauges; ++i) {
            ProgressTimer* g = ProgressTimer::create(Sprite::createWithTexture(blank(200, 20)));
            g->setMidpoint(Vec2(0, 0));
            g->setBarChangeRate(Vec2(0, 1));
            g->setPosition(350, 100 + 30.0f * i);
            root_->addChild(g);
            gauges_.push_back(g);
        }
        // Drains only once the tree is complete: nodes attached under root_ outlive the pool's
        // references, while an earlier drain could free one that has no owner yet.
        AutoreleasePool::getInstance()->drain();
    }

    void draw(int frame, bool changeLabels) {
        if (changeLabels) {
            // Differs from frame to frame but stays seven digits long up to frame 8999999, so the
            // amount of text is steady: frame 42 shows "1000042".
            const std::string text = std::to_string(1000000 + frame);
            for (LabelBMFont* l : bitmap_)
                l->setString(text);
            for (LabelTTF* l : ttf_)
                l->setString(text);
        }
        // The gauges move in both benchmarks, which leaves the label changes as the difference
        // between them. Frame 250 gives 50; the value wraps to 0 after 99.
        for (ProgressTimer* g : gauges_)
            g->setPercentage(float(frame % 100));
        renderer_.beginFrame(Color4B(0, 0, 0, 255));
        root_->visit(&renderer_, DrawState());
        renderer_.endFrame();
    }

    size_t triangles() const { return renderer_.getTrianglesLastFrame(); }

private:
    NullRenderer renderer_;
    RefPtr<Node> root_;
    // Borrowed pointers, as in the two vectors below: the nodes live through root_, so removing
    // one from the tree must also remove it here.
    std::vector<LabelBMFont*> bitmap_;
    std::vector<LabelTTF*> ttf_;
    std::vector<ProgressTimer*> gauges_;
};

void BM_PlayFrame_StillLabels(benchmark::State& state) {
    Frame frame;
    int n = 0;
    for (auto _ : state)
        frame.draw(n++, false);
    state.counters["triangles"] = double(frame.triangles());
}
BENCHMARK(BM_PlayFrame_StillLabels);

// Draining inside the loop counts the release of replaced objects in the measured time and keeps
// them from piling up over the run.
void BM_PlayFrame_EveryLabelChanges(benchmark::State& state) {
    Frame frame;
    int n = 0;
    for (auto _ : state) {
        frame.draw(n++, true);
        AutoreleasePool::getInstance()->drain();  // the frame's replaced label textures
    }
}
BENCHMARK(BM_PlayFrame_EveryLabelChanges);

}  // namespace
