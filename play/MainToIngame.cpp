#include "play/MainToIngame.h"

MainToIngame* MainToIngame::Instance()
{
    return dynamic_cast<MainToIngame*>(MainToIngameBase::Current());
}
