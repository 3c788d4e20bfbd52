#pragma once

class GameScene;
class HallBase;

// The autoplay player's visits to the shop and the rewards, through the real screens: it claims
// the daily and online rewards when they are shown; on the second hall visit it buys the starter
// pack and then item 0 in the list that follows; on the second room visit item 6 from the
// diamond box's "+"; whenever its coins do not pay a shot in a single-play room, item 0 of the
// list the refused shot opened (a top-up, so a long run keeps playing); on the third hall visit the
// VIP pack, then it opens and closes the VIP privileges, the bag with its record and free gold
// (taking the current box). The test store's first box is answered Fail (and the item bought
// again), every other Complete; without a store the shops are opened and closed, and nothing is
// bought.
namespace AutoplayShop {

// A step in the hall (visit 1, 2, ...); true when it acted or waits, so the hall walk waits too.
bool hall(HallBase* hall, int visit);
// A step in a room (visit 1, 2, ...), run every frame; true when it acted or waits.
bool room(GameScene* scene, int visit, int frame);
// Forgets the run's progress (a new autoplay run).
void reset();

}  // namespace AutoplayShop
