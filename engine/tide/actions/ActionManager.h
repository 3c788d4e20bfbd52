#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "tide/base/Ref.h"

namespace tide {

class Action;
class Node;

// Steps every running action once per frame, in the order targets first got an action and, per
// target, the order the actions were added. Actions added while the manager is stepping start
// stepping with the next frame; removed ones are never stepped again. Actions are retained while
// they run; targets are not (a node removes its actions when it is cleaned up or destroyed).
class ActionManager {
  public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the target. An action that is already running is refused (logged).
    void addAction(Action* action, Node* target, bool paused);

    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

  private:
    struct Entry;
    Entry* findEntry(const Node* target) const;
    void removeAt(Entry* entry, size_t index);
    void compact();

    std::vector<std::unique_ptr<Entry>> _entries;
    std::unordered_map<const Node*, Entry*> _byTarget;
    bool _updating = false;
    bool _needsCompact = false;
};

}  // namespace tide
