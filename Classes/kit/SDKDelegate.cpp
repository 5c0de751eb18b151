/*
 * Holds the two settings shared with the host's thread and derives the channel's name and splash
 * lists from one of them. exit ends nothing itself; it passes the request on to MyJNI.
 */
#include "kit/SDKDelegate.h"

#include "kit/MyJNI.h"

using namespace engine;

std::atomic<int> SDKDelegate::CurChannel{SDKDelegate::kChannelNone};
std::atomic<bool> SDKDelegate::UseYoumiAds{true};

void SDKDelegate::exit() { MyJNI::wantExitGame(); }

std::string SDKDelegate::getVersionName() { return "1.0.1"; }

std::string SDKDelegate::getChannelID() {
    switch (CurChannel) {
        case kChannelXiaomi: return "xiaomi";
        case kChannelEgame: return "egame";
        default: return "none";
    }
}

void SDKDelegate::initLogo(std::vector<std::string>& logos, std::vector<Color3B>& colours) {
    // Emptied first, so an unknown channel leaves both lists empty instead of keeping the caller's
    // old entries.
    logos.clear();
    colours.clear();
    switch (CurChannel) {
        case kChannelNone:
        case kChannelXiaomi:
            logos = {"logo/0.jpg"};
            colours = {Color3B::WHITE};
            break;
        case kChannelEgame:
            // The carrier's own logo comes before ours.
            logos = {"logo/egame1.png", "logo/0.jpg"};
            // Keep as many colours as logos when adding one.
            colours = {Color3B::WHITE, Color3B::WHITE};
            break;
        default: break;
    }
}
