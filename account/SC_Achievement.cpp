/*
 * Moves an achievement to its next step, within the number of rows its purpose has.
 */
#include "account/SC_Achievement.h"

#include <algorithm>

#include "data/Table_Achievement.h"

void SC_Achievement::Set_NextStep()
{
    const Table_Achievement* table = Table_Achievement::Instance();
    const int steps = table != nullptr ? table->Get_PurposeCount(Purpose) : 0;
    if (steps < 1) {
        return;
    }
    // With 3 rows, step 0 becomes 1 and step 3 stays 3.
    Step = std::clamp(Step + 1, 1, steps);
}
