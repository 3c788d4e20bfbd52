#include "fish/FishLayer.h"

// Defined on its own until the fish layer's source arrives; the definition then moves there.
int FishLayer::m_fUpdateFishYuZheng = 0;
