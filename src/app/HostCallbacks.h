#pragma once

#include <memory>
#include <string>

// What the host calls back into the game. The host must call these on the main thread.
class HostCallbacks {
  public:
    static void buySuccess();
    static void buyFail();
    static void fenxiangSuc(const std::string& hostText);
    static void dengluSuc();
    // Stores the device number unless the host has none ("-" or empty); true when stored.
    static bool returnDeviceNo(const std::string& hostText);

    // A host string as a NUL-terminated UTF-8 buffer; none for an empty string.
    static std::unique_ptr<char[]> jstringTostring(const std::string& hostText);
};
