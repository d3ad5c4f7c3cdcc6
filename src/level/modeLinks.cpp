/*
 * Keeps two program-wide callbacks that spare the modes any dependence on the modules supplying
 * the figures; each getter calls its callback anew, so nothing is cached.
 */
#include "level/modeLinks.h"

namespace modeLinks {
namespace {
std::function<int()> distanceFn;
std::function<CollectedData()> collectedFn;
}  // namespace

void setPlayerDistance(std::function<int()> fn) { distanceFn = std::move(fn); }
int playerDistance() { return distanceFn ? distanceFn() : 0; }

void setCollectedData(std::function<CollectedData()> fn) { collectedFn = std::move(fn); }
CollectedData collectedData() { return collectedFn ? collectedFn() : CollectedData{}; }

}  // namespace modeLinks
