#include "engine/render/Pose.h"

namespace eng::render {

namespace {
constexpr std::array<std::string_view, JOINT_COUNT> JOINT_NAMES{
    "root",   "hips", "torso",  "head",  "arm_l",  "arm_r",   "leg_l",  "leg_r",
    "weapon", "back", "turret", "rotor", "wheels", "track_l", "track_r"};
} // namespace

Joint jointByName(std::string_view pName) {
    for (size_t i = 0; i < JOINT_NAMES.size(); ++i)
        if (JOINT_NAMES[i] == pName) return static_cast<Joint>(i);
    return Joint::Count;
}

void computePose(const PoseInput& pIn, PoseOutput& pOut) {
    (void)pIn;
    pOut = PoseOutput{};
}

} // namespace eng::render
