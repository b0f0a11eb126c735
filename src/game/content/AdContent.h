#pragma once
// What the ads need from the game's content: the house-ad creatives (the game's own animals on the
// local ad services' full-screen ads, banners and MREC), and the ad managers every scene carries.
namespace content {

// Hands the creatives to the local ad services.
void RegisterHouseAdCreatives();
// Places Ads, AppOpenAdsManager and AdsDelayHelper (with its ad-break notice) in the scene being built;
// the first of each lives on across loads, later copies remove themselves.
void AddAdManagers();

}  // namespace content
