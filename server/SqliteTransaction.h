/*
 * Declares the SQLite form of the transaction interface that the service works through. An object
 * is a thin view on a SqliteStorage: it keeps just a reference and sends each call there, so
 * objects are cheap to make and share the storage's caches. Most operations are public overrides,
 * while the rank board and display name lookups are protected, meant for the ranked base class and
 * not for service code. It has no begin or commit of its own, so it is only useful while the
 * storage has a transaction open.
 */
#pragma once

#include "server/RankedTransaction.h"

namespace server {

// A forward declaration is enough because only a reference is held, which keeps the storage's own
// header away from users of this one.
class SqliteStorage;

/// The storage operations on an open SQLite transaction of SqliteStorage.
class SqliteTransaction : public RankedTransaction {
public:
    // Only binds the reference; it opens no transaction.
    explicit SqliteTransaction(SqliteStorage& storage) : storage_(storage) {}

    // Empty when the key was never set, which differs from a key set to empty text.
    std::optional<std::string> meta(const std::string& key) override;
    void setMeta(const std::string& key, const std::string& value) override;

    std::optional<PlayerRecord> playerByCredential(const std::string& lookup) override;
    std::optional<PlayerRecord> player(const std::string& id) override;
    void insertPlayer(const PlayerRecord& player) override;
    void setLastLogin(const std::string& id, std::int64_t millis) override;
    void setDisplayName(const std::string& id, const std::string& name) override;
    // An empty value lifts the ban; false means there is no such player.
    bool setChatBan(const std::string& id, const std::optional<std::string>& value) override;
    void setPushToken(const std::string& id, const std::string& token, std::int64_t millis) override;
    std::optional<std::string> pushToken(const std::string& id) override;
    void insertSession(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresMillis) override;
    std::optional<SessionRecord> session(const std::string& tokenHash, std::int64_t nowMillis) override;
    void deleteExpiredSessions(std::int64_t nowMillis) override;
    std::int64_t duelSettled(const std::string& id) override;
    void setDuelSettled(const std::string& id, std::int64_t version) override;

    std::vector<MemberRecord> members(const std::string& playerId) override;
    std::optional<MemberRecord> member(const std::string& playerId, const std::string& name) override;
    // Check the outer optional before the inner one: the first says whether the member exists, the
    // second whether it has a revision.
    std::optional<std::optional<std::int64_t>> memberRevision(const std::string& playerId,
                                                              const std::string& name) override;
    void putMember(const std::string& playerId, const std::string& name, bool section, const std::string& value,
                   std::optional<std::int64_t> revision, std::int64_t nowMillis) override;
    // Here an empty result means success; a number is the stored revision that won.
    std::optional<std::int64_t> putSectionUnlessNewer(const std::string& playerId, const std::string& name,
                                                      const std::string& value, std::optional<std::int64_t> revision,
                                                      std::int64_t nowMillis) override;
    void deleteMember(const std::string& playerId, const std::string& name) override;

    std::vector<std::pair<std::string, std::string>> titleData() override;
    void putTitleData(const std::string& key, const std::string& value) override;
    bool removeTitleData(const std::string& key) override;

    void putStat(const std::string& board, std::int64_t version, const std::string& playerId, std::int32_t value,
                 std::int64_t seq) override;

    std::int64_t insertMail(const std::string& playerId, const std::string& rewardJson, std::int64_t amount,
                            const std::string& msg, const std::string& msgEn, std::int64_t nowMillis) override;
    std::vector<MailRecord> pendingMail(const std::string& playerId) override;
    // Pass the seq of the last mail actually read, not a guess at the newest.
    void deletePendingMail(const std::string& playerId, std::int64_t lastSeq) override;

    std::optional<CouponRecord> coupon(const std::string& code) override;
    bool insertCoupon(const CouponRecord& coupon, std::int64_t nowMillis) override;
    bool couponUsedBy(const std::string& code, const std::string& playerId) override;
    void recordCouponUse(const std::string& code, const std::string& playerId, std::int64_t nowMillis) override;
    std::optional<CouponGrant> couponGrant(const std::string& source, const std::string& code,
                                           const std::string& playerId) override;
    void recordCouponGrant(const std::string& playerId, const CouponGrant& grant) override;
    std::vector<CouponGrant> couponGrants(const std::string& playerId) override;
    // False means the purchase was recorded before, so the caller must not grant it again.
    bool recordPurchase(const std::string& transactionId, const std::string& playerId, const std::string& productId,
                        std::int64_t nowMillis) override;

    std::int64_t playerCount() override;
    std::int64_t documentCount() override;

protected:
    // Returns a reference to a board the storage owns, not a copy.
    RankBoard& rankBoard(const std::string& board, std::int64_t version) override;
    std::vector<std::string> displayNames(const std::vector<std::string>& playerIds) override;

private:

    // Not owned: the storage must outlive this object.
    SqliteStorage& storage_;
};

}  // namespace server
