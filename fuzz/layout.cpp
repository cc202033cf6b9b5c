// Layout files (`ccb/*.ccbi`, the engine's JSON layout format): read with the default loaders,
// put on stage and run for a second, so their timelines play and their nodes draw.
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/scene/Node.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    {
        engine::RefPtr<engine::LayoutReader> reader =
            engine::LayoutReader::create(engine::NodeLoaderLibrary::createWithDefaults());
        engine::Node* root = reader->readString(fuzz::text(data, size), "fuzz.ccbi", nullptr,
                                                engine::Size(704, 1056));
        fuzz::runScene(root, 60);
    }
    fuzz::endInput();
    return 0;
}
