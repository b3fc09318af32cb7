#pragma once
// The publisher's keys and ad unit identifiers, read from the configuration asset
// "Config/ServiceKeys". They are secrets of the publisher's accounts: never logged, never shown.
#include <string>

struct ServiceKeys {
    std::string AppLovinDevKey;        // mediation SDK key: 86 of letters, digits, "_" and "-"
    std::string adUnitAppOpenId;       // 16 hexadecimal characters; not used
    std::string adUnitBannerId;        // ad network units: "ca-app-pub-<16 digits>/<10 digits>"
    std::string adUnitInterstitialId;
    std::string adUnitRewardlId;
    std::string adUnitNativeId;
    std::string requestKeyword;        // the fixed keyword of banner and interstitial requests
    std::string adjustAppToken;        // attribution service A: 12 letters and digits
    std::string appsFlyerDevKey;       // attribution service B: 22 letters and digits
    std::string packageId;             // the app's store package identifier

    // Read once; a missing or malformed asset leaves every key empty and says which field failed.
    static const ServiceKeys& Get();
    // Checks the text of the asset; on failure answers false with the JSON pointer and the reason.
    static bool Parse(const std::string& text, ServiceKeys& out, std::string& error);
};
