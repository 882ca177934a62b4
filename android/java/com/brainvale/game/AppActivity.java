package com.brainvale.game;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in of the host activity for the native tests: it records every
 * request the game sends and answers with the two native callbacks on
 * demand, from the calling thread or from threads of its own.
 */
public class AppActivity {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> answerers = new ArrayList<>();
    private static String failing = null;

    public static native void callFunBuyedItems(int success);

    public static native void callFunRewardsAds(int success);

    /** The native library, as the real activity loads it. */
    public static void loadNative() {
        System.loadLibrary("brainvale");
    }

    public static synchronized void showAdmob(boolean show) {
        record("showAdmob", "showAdmob " + show);
    }

    public static synchronized void showIntertitial() {
        record("showIntertitial", "showIntertitial");
    }

    public static synchronized void showRewardsVideos() {
        record("showRewardsVideos", "showRewardsVideos");
    }

    public static synchronized void openRate() {
        record("openRate", "openRate");
    }

    public static synchronized void showAnalysis(int level) {
        record("showAnalysis", "showAnalysis " + level);
    }

    public static synchronized void showBuyItem(int pack) {
        record("showBuyItem", "showBuyItem " + pack);
    }

    /** The next request of that name throws, as a broken host would. */
    public static synchronized void failNext(String name) {
        failing = name;
    }

    private static synchronized void record(String name, String call) {
        calls.add(call);
        if (name.equals(failing)) {
            failing = null;
            throw new IllegalStateException("the host failed in " + name);
        }
    }

    /** Every request since the last call, one per line. */
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    /** Answers on the calling thread. */
    public static void answer(boolean purchase, int success, int times) {
        for (int i = 0; i < times; i++) {
            if (purchase) {
                callFunBuyedItems(success);
            } else {
                callFunRewardsAds(success);
            }
        }
    }

    /** Starts threads that answer; returns at once. */
    public static synchronized void answerFromThreads(
            final boolean purchase, final int threads, final int times) {
        for (int t = 0; t < threads; t++) {
            Thread th = new Thread(() -> answer(purchase, 1, times));
            answerers.add(th);
            th.start();
        }
    }

    /** True while an answering thread is still running. */
    public static synchronized boolean answering() {
        for (Thread th : answerers) {
            if (th.isAlive()) {
                return true;
            }
        }
        return false;
    }

    public static void joinAnswerers() throws InterruptedException {
        List<Thread> all;
        synchronized (AppActivity.class) {
            all = new ArrayList<>(answerers);
            answerers.clear();
        }
        for (Thread th : all) {
            th.join();
        }
    }
}
