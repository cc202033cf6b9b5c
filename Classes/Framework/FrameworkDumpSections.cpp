/*
 * Adds three sections to the engine's state dump, each a function registered under a key, and
 * takes them out again. Two are built here from the game manager and the open message boxes; the
 * third comes from UiDump.
 */
#include "Framework/FrameworkDumpSections.h"

#include <json/value.h>

#include "Framework/GameManager.h"
#include "Framework/UI/MsgBox.h"
#include "Framework/UiDump.h"
#include "engine/base/StateDump.h"

namespace {

// Register and Remove share these constants, so a renamed key cannot leave its section behind.
constexpr const char* kBgmSection = "bgm";
constexpr const char* kMsgBoxesSection = "msgBoxes";
constexpr const char* kUiSection = "ui";

Json::Value BgmSection() {
    return Json::Value(GameManager::Instance()->GetCurrentBGM());
}

Json::Value MsgBoxesSection() {
    Json::Value boxes(Json::arrayValue);
    for (const MsgBox* box : MsgBox::GetOpenBoxes()) {
        Json::Value entry(Json::objectValue);
        entry["tag"] = box->GetTag();
        entry["type"] = static_cast<int>(box->GetType());
        entry["text"] = box->GetText();
        boxes.append(entry);
    }
    return boxes;
}

}  // namespace

void FrameworkDumpSections::Register() {
    engine::StateDump::setSection(kBgmSection, BgmSection);
    engine::StateDump::setSection(kMsgBoxesSection, MsgBoxesSection);
    engine::StateDump::setSection(kUiSection, UiDump::Section);
}

void FrameworkDumpSections::Remove() {
    engine::StateDump::removeSection(kBgmSection);
    engine::StateDump::removeSection(kMsgBoxesSection);
    engine::StateDump::removeSection(kUiSection);
}
