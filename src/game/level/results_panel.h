#pragma once
// One result panel of the level screen: the complete panel or the fail panel. It shows the
// ride's earnings row by row, doubles them once after a watched video, and pays them into
// the wallet once: by its claim button, or (where the panel says so) when the player leaves
// it unclaimed. The level manager opens it with the figures of the ride that just ended.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "platform/panel_anim/panel_anim.h"

#include <string>

class ResultsPanel : public engine::Cloneable<ResultsPanel> {
public:
    // Earnings of one ride, single figures; the doubled ones are twice these.
    struct Earnings {
        int coins = 0, airTime = 0, flips = 0, bonus = 0;
        int total() const;
        Earnings doubled() const;
        bool operator==(const Earnings&) const = default;
    };

    engine::Ref<PanelAnim> panel, claimButton, doubleButton;
    engine::Ref<engine::Text> greeting, tries, coins, airTime, flips, bonus, total;
    engine::Ref<engine::Text> wallet; // the wallet display that counts up on a claim
    bool hasBonus = false;            // the tries bonus row (complete panel)
    bool paysOnLeave = false;         // leaving it unclaimed pays the shown total

    // Shows the greeting and the fail count, counts the rows up from 0 to `e` and remembers
    // them as what a claim pays.
    void open(const Earnings& e, const std::string& words, int failCount);
    // The watched video's doubling: once, only while open and unclaimed.
    void doubleUp();
    // Pays the shown total into the wallet; every later call does nothing.
    void claim();
    // The player leaves the panel (menu, next, replay): pays the shown total if the panel
    // pays on leave and was opened and not claimed.
    void settle();
    // Level start: nothing shown, nothing owed, no doubling.
    void reset();

    bool isOpen() const { return open_; }
    bool isClaimed() const { return claimed_; }
    bool isDoubled() const { return doubled_; }
    const Earnings& earnings() const { return earnings_; }
    Earnings shown() const { return doubled_ ? earnings_.doubled() : earnings_; }

private:
    void count(const Earnings& from, const Earnings& to, bool stepped);
    void pay();

    Earnings earnings_;
    bool open_ = false, claimed_ = false, doubled_ = false;
};
