// Bitmap fonts (AngelCode text `.fnt`): read as a label's font and used to lay out Latin and
// Chinese text, wrapped and aligned.
#include "engine/scene/LabelBMFont.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeDataFile("fuzz.fnt", data, size);
    {
        const std::string font = fuzz::dataDir() + "fuzz.fnt";
        engine::Node* parent = engine::Node::create();
        parent->addChild(engine::LabelBMFont::create("Score 1,234\n分数 567", font));
        parent->addChild(engine::LabelBMFont::create("a long line that wraps around", font, 120));
        fuzz::runScene(parent, 2);
    }
    fuzz::endInput();
    return 0;
}
