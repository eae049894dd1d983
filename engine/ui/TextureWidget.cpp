#include "engine/ui/TextureWidget.h"
