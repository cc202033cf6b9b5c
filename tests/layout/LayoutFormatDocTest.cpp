/*
 * Checks that the JSON example printed in the layout format page can really be read. The page is
 * located relative to this source file, its first json block is cut out and passed to a
 * LayoutReader, and the test then searches the captured log for complaints. The owner accepts
 * whatever it is offered, so a refused member or selector cannot be the cause of a failure.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/scene/Layer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using LayoutFormatDocTest = testing_support::EngineTest;

/// Takes every member and handles every selector.
class AcceptingOwner : public Layer, public LayoutMemberAssigner, public LayoutSelectorResolver {
public:
    static AcceptingOwner* create() {
        auto* o = new AcceptingOwner;
        o->init();
        o->autorelease();
        return o;
    }
    bool onAssignMemberVariable(Ref*, const char*, Node*) override { return true; }
    MenuCallback onResolveMenuItemSelector(Ref*, const char*) override {
        return [](Ref*) {};
    }
};

/// The first ```json block of the layout format page.
std::string documentedExample() {
    std::string here = __FILE__;
    // Cuts the path at the last "/tests/", so /src/tests/layout/X.cpp leads to
    // /src/docs/layout-format.md.
    std::string doc = here.substr(0, here.rfind("/tests/")) + "/docs/layout-format.md";
    std::ifstream in(doc);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const size_t start = all.find("```json\n");
    // The opening fence is 8 characters long, newline included, so the search starts at the
    // block's first character. A missing fence is caught by the check below.
    const size_t end = all.find("```", start + 8);
    if (start == std::string::npos || end == std::string::npos) return "";
    return all.substr(start + 8, end - start - 8);
}

TEST_F(LayoutFormatDocTest, TheDocumentedExampleReadsWithoutComplaint) {
    const std::string example = documentedExample();
    ASSERT_FALSE(example.empty());
    AcceptingOwner* owner = AcceptingOwner::create();
    LayoutReader* reader = LayoutReader::create(NodeLoaderLibrary::createWithDefaults());
    LogCapture logs;
    // The name given here is the one the loop below looks for in the log.
    Node* root = reader->readString(example, "Example.ccbi", owner, Size(704, 1056));
    ASSERT_NE(root, nullptr);
    for (const auto& line : logs.lines())
        if (line.find("Example.ccbi") != std::string::npos) ADD_FAILURE() << line;
    LayoutAnimationManager* m = reader->getAnimationManager();
    EXPECT_EQ(m->getTimelineNames(), (std::vector<std::string>{"intro", "idle"}));
    EXPECT_EQ(m->getRunningTimelineName(), "intro");
    EXPECT_NE(root->findNodeByName("onMenuItemCloseClicked"), nullptr);
}

}  // namespace
