#include "account/SC_Relic.h"

void SC_Relic::Add_Amount(int _add)
{
    // Only a relic never obtained gains its first level here; one whose copies were spent on a
    // transcendence keeps its level (it could otherwise pass its maximum).
    if (Amount == 0 && Level == 0) {
        Add_Level(1);
    }
    Amount += _add;
    Obtained = true;
}
