#include "fish/FishLayer.h"

int FishLayer::m_fUpdateFishYuZheng = 0;
