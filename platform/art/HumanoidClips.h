#pragma once
// The clips of the humanoid skeleton, written in code as a few curves per bone and sampled into
// keys. Zombies get every "AnimCount" value the zombie logic writes (idle, three walks, two
// runs, three jumps, two attacks with their blow event, two hurts and the four crawler clips);
// the brute gets the generic set (1 walk, 2 run, 3 hurt, 4 jump, 5 attack, 100 death) and
// civilians idle, panic (1) and death (2).

#include <map>
#include <string>
#include <vector>

#include "platform/art/ModelAsset.h"

namespace gs::art {

struct HumanoidLook;

class HumanoidClips {
public:
    // The "AnimCount" values a humanoid zombie must answer, with the clip names behind them.
    static const std::map<int, std::string>& zombieTable();
    static const std::map<int, std::string>& bruteTable();
    static const std::map<int, std::string>& civilianTable();
    // The function the attack clips call at the blow.
    static constexpr const char* kBlowEvent = "DamagetoPlayer";

    static void attach(ModelAsset& asset, const HumanoidLook& look);
    // Every clip by name (for tools and the content dump).
    static std::vector<ClipData> all();
};

} // namespace gs::art
