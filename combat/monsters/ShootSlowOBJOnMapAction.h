#pragma once
// A spell that scatters four slowing fields over the middle of the map.

#include <string>

#include "combat/actions/LocalAction.h"

/// On entry four "Effect/SlowOBJ" fields at random points of the 8 x 12 rectangle around the world
/// origin; Idle at the end of the clip.
class ShootSlowOBJOnMapAction : public LocalAction {
public:
    ShootSlowOBJOnMapAction(eAction eStateID, std::string strAnimName, KrAction* krAction)
        : LocalAction(eStateID, std::move(strAnimName), krAction)
    {
    }

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
};
