#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

/// Steps every running action once per frame. While a target has actions it is retained here;
/// each action is retained until it ends or is stopped. Targets are stepped in the order they
/// first got an action, so a run is repeatable.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`; a paused target keeps the action waiting until resumed.
    void addAction(Action* action, Node* target, bool paused);
    /// Stops one action (its `stop()` runs).
    void removeAction(Action* action);
    /// Stops the first action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    /// Stops every action of `target`.
    void removeAllActionsFromTarget(Node* target);
    /// Stops every action of every target.
    void removeAllActions();

    /// The first running action of `target` with `tag`, or null.
    Action* getActionByTag(int tag, Node* target) const;
    /// How many actions `target` runs.
    size_t getNumberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    /// Pauses every target that runs actions now and returns them, retained, so that a later
    /// `resumeTargets` never meets a freed node.
    std::vector<RefPtr<Node>> pauseAllRunningActions();
    /// Resumes exactly the given targets.
    void resumeTargets(const std::vector<RefPtr<Node>>& targets);

    /// Steps every action of every running target by `dt` seconds.
    void update(float dt);

private:
    struct Entry {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;  // a null slot is an action removed while stepping
        bool paused = false;
        bool removed = false;
    };
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    int updating_ = 0;

    Entry* find(const Node* target) const;
    void detach(Entry* entry, size_t index);
    void compact();
};

}  // namespace engine
