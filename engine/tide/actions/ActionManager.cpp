/*
 * Keeps one entry per target, reached in stepping order through a vector and by node address
 * through a hash map. addAction creates or extends the entry and starts the action; update steps
 * it and passes it to removeAt once it is done, as the explicit removals do. Since removal only
 * empties slots, indices and Entry pointers stay valid while a step adds or removes other actions.
 * The slots and entries are erased in compact, which runs when the outermost update has left its
 * loops.
 */
#include "tide/actions/ActionManager.h"

#include <algorithm>

#include "tide/actions/Action.h"
#include "tide/base/Log.h"
#include "tide/scene/Node.h"

namespace tide {

// Removed actions leave null slots and forgotten targets leave empty entries; both are squeezed
// out after the next update, so that removing many nodes at once stays linear.
struct ActionManager::Entry {
    Node* target = nullptr;
    std::vector<RefPtr<Action>> actions;
    bool paused = false;
    bool holes = false;
};

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::findEntry(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->getTarget()) {
        log("ActionManager::addAction: the action is already running");
        return;
    }
    // The paused argument counts only when the target has no entry yet; an existing entry keeps
    // its own state, so a paused target stays paused.
    Entry* entry = findEntry(target);
    if (!entry) {
        _entries.push_back(std::make_unique<Entry>());
        entry = _entries.back().get();
        entry->target = target;
        entry->paused = paused;
        _byTarget[target] = entry;
    }
    entry->actions.emplace_back(action);
    action->startWithTarget(target);
}

// Empties the slot before calling stop(), so a lookup or removal made from inside stop() no longer
// finds this action. The local reference keeps the action alive until stop() has returned.
void ActionManager::removeAt(Entry* entry, size_t index) {
    RefPtr<Action> action = std::move(entry->actions[index]);
    entry->actions[index].reset();
    entry->holes = true;
    _needsCompact = true;
    if (action && action->getTarget()) action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // An action that has no current target any more can still occupy a slot, so its original
    // target serves to find the entry. If both are null the lookup finds nothing, as addAction
    // refuses null targets.
    Node* target = action->getTarget() ? action->getTarget() : action->getOriginalTarget();
    Entry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].get() == action) {
            removeAt(entry, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            removeAt(entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i)
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) removeAt(entry, i);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = findEntry(target);
    if (!entry) return;
    for (size_t i = 0; i < entry->actions.size(); ++i)
        if (entry->actions[i]) removeAt(entry, i);
    // The target may be on its way out; forget it now so that its address can be reused.
    _byTarget.erase(target);
    // A null target also tells an update that is inside this entry to leave its loop.
    entry->target = nullptr;
    _needsCompact = true;
}

void ActionManager::removeAllActions() {
    // Targets are collected first because stop() may call addAction, which can grow _entries and
    // invalidate a running iteration.
    std::vector<Node*> targets;
    for (auto& e : _entries)
        if (e->target) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* entry = findEntry(target);
    if (!entry) return nullptr;
    for (auto& a : entry->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* entry = findEntry(target);
    if (!entry) return 0;
    size_t n = 0;
    for (auto& a : entry->actions)
        if (a) ++n;
    return n;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto& e : _entries)
        if (e->target) n += getNumberOfRunningActionsInTarget(e->target);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = findEntry(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = findEntry(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Entry* entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    // An update called from inside a step sees true here and skips compact, which would otherwise
    // shift slots and free entries that the outer loops still use.
    const bool nested = _updating;
    _updating = true;
    const size_t entryCount = _entries.size();
    for (size_t e = 0; e < entryCount; ++e) {
        Entry* entry = _entries[e].get();
        if (!entry->target || entry->paused) continue;
        // The target stays alive through its own actions, even one that removes it.
        RefPtr<Node> keepTarget(entry->target);
        // The count is taken before stepping, so with two actions present, a third added by the
        // first waits in slot 2 until the next update. The reference copied below is needed
        // because such an addition can reallocate the vector.
        const size_t count = entry->actions.size();
        for (size_t i = 0; i < count && entry->target; ++i) {
            RefPtr<Action> action = entry->actions[i];
            if (!action) continue;
            action->step(dt);
            // The step may have removed the action (or all of the target's actions).
            if (!entry->target || entry->actions[i].get() != action.get()) continue;
            if (action->isDone()) removeAt(entry, i);
        }
    }
    _updating = nested;
    if (!_updating) compact();
}

void ActionManager::compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    for (auto& e : _entries) {
        if (e->holes) {
            auto& v = e->actions;
            v.erase(std::remove_if(v.begin(), v.end(), [](const RefPtr<Action>& a) { return !a; }),
                    v.end());
            e->holes = false;
        }
        // An entry left without actions is dropped along with its paused flag, so the next
        // addAction for that target sets the flag afresh.
        if (e->target && e->actions.empty()) {
            _byTarget.erase(e->target);
            e->target = nullptr;
        }
    }
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(),
                                  [](const std::unique_ptr<Entry>& e) { return !e->target; }),
                   _entries.end());
}

}  // namespace tide
