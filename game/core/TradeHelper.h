// Requests to the host activity (ads, store, rating, analytics) and the two
// callbacks by which the host credits coins.
#pragma once

#include <memory>
#include <string>

// What answers the requests: the JNI bridge on the device, a logging
// sandbox on the desktop, a recorder in tests.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    // Calls the host's static void method `name` with JNI signature `sig`;
    // `arg` is used for "(Z)V" (0/1) and "(I)V". Unknown methods: no-op.
    virtual void call(const char* name, const char* sig, int arg) = 0;
};

class TradeHelper {
public:
    TradeHelper() = delete;

    static void showBanner(bool show);
    static void showIntertitial();
    static void showRewardsVideos();
    static void showRate();
    static void sendAnalysisData(int level);
    static void showBuyItem(int pack);

    // The host's callbacks; any thread. Their effect is applied and stored
    // on the engine's main thread at the start of the next frame, or in the
    // next turn of the stopped loop while the app is in the background.
    static void onBuyedItems(int success);
    static void onRewardsAds(int success);

    // The bridge in use (not owned; null = requests do nothing).
    static void setBridge(HostBridge* bridge);
    static HostBridge* getBridge();

    // Drops the callback effects still queued for the main thread.
    static void discardPending();
};
