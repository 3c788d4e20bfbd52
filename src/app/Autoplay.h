#pragma once

// The built-in player of --autoplay: it walks from the start screen through the hall into a
// single room, pausing on each screen as a player would, so that headless runs reach the reef.
// Firing at fish joins it when the play scene can shoot.
class Autoplay {
  public:
    // Starts the player on the Director's scheduler; it stays for the rest of the run.
    static void start(int room = 0);
    static void stop();

    // Frames spent on each screen before moving on.
    static constexpr int kFramesPerScreen = 30;
};
