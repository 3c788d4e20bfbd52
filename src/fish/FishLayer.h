#pragma once

// Fish-layer state that outlives a room visit. The fish layer itself comes with the play scene;
// the loading scene on the way back to the hall already stores this counter.
class FishLayer {
  public:
    // The fish-tide counter in seconds, persisted under "time_fish_block" between single rooms.
    static int m_fUpdateFishYuZheng;
};
