#pragma once
// The wire form of the shop section: the 55 fields of SC_Shop under the same names, in the same order.

#include "account/SC_ShopFields.h"

/// The shop section of the account document. A buff time below 0 is written as 0.
class SC_Shop_ServerRead : public SC_ShopFields {};
