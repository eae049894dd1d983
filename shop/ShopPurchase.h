#pragma once
// The one way a product sold for real money is bought: the store's purchase, the back-end's check of
// its receipt ("Verify_Purchase") and the grant, with the receipt kept in the data folder until the
// grant has been saved.

#include <filesystem>
#include <memory>
#include <string>

#include "data/ShopTableData.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"

/// Kept with the rewarded-advert service (made with the first scene, kept across loads). Its frame
/// check settles the receipts a former run left, once the account has been downloaded.
class ShopPurchase : public engine::Component {
public:
    /// The folder of receipts waiting for their grant, inside the data folder.
    static constexpr const char* FolderName = "purchases";

    /// Buys `_sdata` (a row with a store product identifier): the touch blocker and the network-wait
    /// overlay cover the screen from now to the grant or the refusal. A completed purchase whose
    /// receipt the back-end accepted is granted (ShopGrant::Buy) and `granted` runs; a cancelled or
    /// failed purchase, a refused receipt, or a back-end out of reach grants nothing and runs
    /// `refused` (a receipt the back-end could not be asked about is asked again after the next
    /// log-in). Refused at once while another purchase runs or for a row without a store identifier.
    static void Buy(const ShopTableData& _sdata, engine::Action<> granted, engine::Action<> refused = {});
    /// True from Buy until its grant or refusal.
    static bool Busy();
    /// Verifies and grants every receipt left in the folder (a run that ended between the payment
    /// and the saved grant). Needs the live account.
    static void ResumePending();

    /// The price text the store shows for a row's product ("" before the store's catalogue is in).
    static std::string PriceText(const ShopTableData& _sdata);

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<ShopPurchase>(); }
    /// Asks the store for the catalogue of the shop table's products once the table is loaded, and
    /// once the account download has ended runs ResumePending, each once per run.
    void Update() override;

private:
    bool catalogueAsked_ = false;
    bool resumed_ = false;
};
