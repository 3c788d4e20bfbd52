#pragma once

#include <cstdint>
#include <vector>

#include "tide/scene/Node.h"
#include "weapons/ShotKinds.h"

class Bullet;

namespace tide {
class ParticleSystem;
class Sprite;
}  // namespace tide

// Every bullet in flight, the player's and the robots', in one list per seat plus the player's
// lock bullets. It makes the shots, moves the bullets every frame, reflects them when the wall
// pass asks and ends them with their landing effects.
class Weapon : public tide::Node {
  public:
    static Weapon* create(int kind);
    bool init(int kind);

    void updateWeapon(float dt);
    int shootTo(const tide::Vec2& point, char kind, int lockIndex);
    int RobotshootTo(const tide::Vec2& point, char kind, char seat, char cannonIndex);
    void OnWall(Bullet* bullet, unsigned char wall, bool side, bool flip);
    // The wall pass for one bouncing bullet: the first wall (1 right, 2 top, 3 left, 4 bottom)
    // it is beyond and has not just bounced off is recorded and the bullet reflected from it.
    // Returns the wall, 0 when it stays.
    uint8_t bounceOffWalls(Bullet* bullet, const tide::Size& visible, bool flip);
    void end(int index, char kind, char seat);
    void end_SD(int index, char kind, char seat);
    void updateButtleSD(int lockIndex);
    void removeButtleSD(int lockIndex);

    // Bullets of a seat that are still in flight.
    size_t bulletsInFlight(int seat) const { return seatBullets[seat].size(); }

    Bullet* lastBullet = nullptr;
    std::vector<Bullet*> seatBullets[ShotKinds::kSeats];
    std::vector<Bullet*> lockBullets;
    tide::ParticleSystem* area3Effect = nullptr;
    tide::ParticleSystem* area3Ring = nullptr;
    tide::ParticleSystem* area1Effect = nullptr;
    tide::ParticleSystem* area2Effect = nullptr;
    tide::ParticleSystem* areaRing = nullptr;
    float speed = 20;
    tide::Sprite* areaNet = nullptr;
    // The player's cannon's direction (degrees clockwise from up), kept by the station: a shot
    // aimed exactly at the muzzle has no direction of its own and flies this way.
    float cannonAngle = 0;

  private:
    // Adds the bullet and sets it flying towards `point`, or along `fallback` when the point is
    // the muzzle itself; true in that case.
    bool launch(Bullet* bullet, const tide::Vec2& point, const tide::Vec2& fallback);
    void removeBullet(std::vector<Bullet*>& list, int index);
    void playEffect(tide::ParticleSystem* effect, const tide::Vec2& at);
    void playAreaFlash(const tide::Vec2& at);
    void playLandingEffects(int kind, const tide::Vec2& at);
};
