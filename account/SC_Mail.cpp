/*
 * Turns a mail's stored reward name into its item kind.
 */
#include "account/SC_Mail.h"

#include "framework/VoUtil.h"

eItem SC_Mail::GetReward() const
{
    return VoUtil::StringToEnum<eItem>(Reward);
}
