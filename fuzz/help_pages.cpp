// The help screen's pages (`Data/Help/help_TTPP_<language>.txt`): read into the help record as
// the screen reads them, the page count taken, and the title and text laid out and drawn in
// labels as the screen shows them (the text wrapped in its box).
#include "Data/Help.h"
#include "Data/JsonSerializer.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Node.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    Help help;
    if (JsonSerializer::Deserialize(&help, fuzz::text(data, size))) {
        help.GetPageCount();
        engine::Node* page = engine::Node::create();
        page->addChild(engine::LabelTTF::create(help.GetTitle(), "Helvetica", 30));
        page->addChild(engine::LabelTTF::create(help.GetDescription(), "Helvetica", 22,
                                                engine::Size(560, 300),
                                                engine::TextHAlignment::Left));
        fuzz::runScene(page, 1);
    }
    fuzz::endInput();
    return 0;
}
