#pragma once

#include <json/value.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/desktop/FrameLoop.h"

namespace desktop {

/// What one session of the game hands to the next: the records as the game holds them in
/// memory, taken from the state dump's sections:
///   settings  every key and value of the settings store but the records the sections below
///             show as the game reads them (the level, the quests, the lives, the statistics)
///   gameData  the save file's record
///   player    `level`, `exp`
///   lives     `count`
///   quests    the current quest level and its quests
///   stats     the statistics
/// `--records` prints them as one line, `records: LABEL {...}` (the JSON on one line, with
/// `frame`, `clock` (seconds since the epoch on the engine clock), `liveObjects` and `records`),
/// once as `start` when the game has read its files, as `saved` each time the application has
/// gone to the background (where the game writes every file), and as `end` at the end of a run
/// in which the game ended itself (the exit box). `--sessions` and the kill tests read those
/// lines. Engine thread only.
class SessionRecords {
public:
    /// The records now (an object of the sections above; a section the game has not registered
    /// is left out).
    static Json::Value collect();
    /// The line for `label` now: "records: LABEL " and the JSON object described above.
    static std::string line(const std::string& label);
    /// Reads a line that `line` made. False for any other line.
    static bool parseLine(const std::string& text, std::string* label, Json::Value* body);

    /// What a session that started with `next` lost of the records an earlier one ended with
    /// (`previous`): one text per value that differs ("gameData.coin: 1060 before, 1030
    /// after"), empty when nothing is lost. Every value must be the same, but for the lives,
    /// which may have grown back while no session ran.
    static std::vector<std::string> losses(const Json::Value& previous, const Json::Value& next);
};

/// A loop that prints the `saved` records line each time the application has gone to the
/// background through it (a scenario's `background` step, the end of a `--records` run).
class RecordsFrameLoop : public WrappingFrameLoop {
public:
    using Printer = std::function<void(const std::string& line)>;
    RecordsFrameLoop(std::unique_ptr<FrameLoop> inner, Printer print)
        : WrappingFrameLoop(std::move(inner)), print_(std::move(print)) {}
    void enterBackground() override;

private:
    Printer print_;
};

}  // namespace desktop
