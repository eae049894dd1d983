#include "play/InGameUIMgr.h"

InGameUIMgr* InGameUIMgr::Instance()
{
    return dynamic_cast<InGameUIMgr*>(InGameUIMgrBase::Current());
}
