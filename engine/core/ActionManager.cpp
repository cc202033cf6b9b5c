/*
 * Keeps one entry per target, holding its actions, in a vector that sets the stepping order and a
 * map that finds an entry by node. Stopping an action empties its slot first and runs `stop()`
 * second, so calls made from inside `stop()` no longer see it. Empty slots and entries stay in
 * place while `updating_` is above zero, and `compact()` clears them once the outermost pass ends.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        entries_.push_back(std::make_unique<Entry>());
        entry = entries_.back().get();
        entry->target = target;
        // `paused` counts only for a new entry; a target that already has one keeps its current
        // state.
        entry->paused = paused;
        byTarget_[target] = entry;
    }
    for (const auto& a : entry->actions)
        if (a.get() == action) {
            log("ActionManager: the action already runs on this target");
            return;
        }
    // The action is listed before it starts, so a removal made from inside its start can find it.
    entry->actions.push_back(RefPtr<Action>(action));
    action->startWithTarget(target);
}

// The closing `compact()` may destroy `entry` when this was its last action, so callers return at
// once instead of continuing their loops.
void ActionManager::detach(Entry* entry, size_t index) {
    RefPtr<Action> action = entry->actions[index];  // alive through its stop()
    if (!action) return;
    entry->actions[index] = nullptr;
    action->stop();
    compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : entries_)
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i].get() == action) return detach(e.get(), i);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i)
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) return detach(entry, i);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    ++updating_;  // keep the entry while the stops run
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        RefPtr<Action> action = entry->actions[i];
        if (!action) continue;
        entry->actions[i] = nullptr;
        action->stop();
    }
    --updating_;
    compact();
}

void ActionManager::removeAllActions() {
    // The targets are collected first because each removal can erase from `entries_` and would
    // break a loop over it.
    std::vector<Node*> targets;
    for (auto& e : entries_) targets.push_back(e->target.get());
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Entry* entry = find(target);
    if (!entry) return nullptr;
    for (const auto& a : entry->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(Node* target) const {
    Entry* entry = find(target);
    if (!entry) return 0;
    // Slots emptied during a pass are still in the list, so only the non-null ones count.
    return static_cast<size_t>(std::count_if(entry->actions.begin(), entry->actions.end(),
                                             [](const RefPtr<Action>& a) { return bool(a); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    Entry* entry = find(target);
    return entry && entry->paused;
}

std::vector<RefPtr<Node>> ActionManager::pauseAllRunningActions() {
    std::vector<RefPtr<Node>> paused;
    for (auto& e : entries_) {
        // Targets that were paused already are left out, so resuming the returned list does not
        // wake them.
        if (e->removed || e->paused) continue;
        e->paused = true;
        paused.push_back(e->target);
    }
    return paused;
}

void ActionManager::resumeTargets(const std::vector<RefPtr<Node>>& targets) {
    for (const auto& t : targets) resumeTarget(t.get());
}

void ActionManager::update(float dt) {
    ++updating_;
    // Targets that get their first entry during this pass wait for the next one. An action added
    // to the entry being stepped is reached in this pass, because the inner loop reads the size
    // again each time.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // The entry lives on the heap, so this pointer stays valid when a callback makes
        // `entries_` grow.
        Entry* entry = entries_[i].get();
        if (entry->removed || entry->paused) continue;
        RefPtr<Node> target = entry->target;  // alive through this step, whatever the actions do
        for (size_t k = 0; k < entry->actions.size(); ++k) {
            RefPtr<Action> action = entry->actions[k];
            if (!action) continue;
            action->step(dt);
            if (entry->actions[k] != action) continue;  // stopped from inside its own step
            if (action->isDone()) {
                entry->actions[k] = nullptr;
                action->stop();
            }
            // Checked after the finished action is cleared, so an action that ends and pauses its
            // target is still stopped; the remaining ones wait.
            if (entry->paused) break;  // a callback paused the target
        }
    }
    --updating_;
    compact();
}

void ActionManager::compact() {
    if (updating_ > 0) return;
    std::vector<RefPtr<Node>> released;  // targets are released after the lists are consistent
    for (auto& e : entries_) {
        auto& list = e->actions;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const RefPtr<Action>& a) { return !a; }),
                   list.end());
        if (list.empty()) e->removed = true;
    }
    // The stable form keeps the stepping order. It also leaves the removed entries intact at the
    // back, where `remove_if` could leave moved-from pointers, and the loop below still reads
    // their targets.
    auto it = std::stable_partition(entries_.begin(), entries_.end(),
                                    [](const std::unique_ptr<Entry>& e) { return !e->removed; });
    for (auto k = it; k != entries_.end(); ++k) {
        // The map key is read from `target`, so it must be erased before the move empties that
        // pointer.
        byTarget_.erase((*k)->target.get());
        released.push_back(std::move((*k)->target));
    }
    entries_.erase(it, entries_.end());
    // Releasing the last reference may destroy a node, whose clean-up can then call back into this
    // manager.
    released.clear();
}

}  // namespace engine
