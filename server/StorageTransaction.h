#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/StorageRecords.h"

namespace server {

/// The storage operations of one transaction. Every value is passed as data, never as query text.
/// Methods throw on a storage failure; the transaction then rolls back as a whole.
class StorageTransaction {
public:
    virtual ~StorageTransaction() = default;

    // --- service state ---
    /// A value of the service's own state, or none.
    virtual std::optional<std::string> meta(const std::string& key) = 0;
    virtual void setMeta(const std::string& key, const std::string& value) = 0;

    // --- players and sessions ---
    virtual std::optional<PlayerRecord> playerByCredential(const std::string& lookup) = 0;
    virtual std::optional<PlayerRecord> player(const std::string& id) = 0;
    virtual void insertPlayer(const PlayerRecord& player) = 0;
    virtual void setLastLogin(const std::string& id, std::int64_t millis) = 0;
    virtual void setDisplayName(const std::string& id, const std::string& name) = 0;
    /// Sets (a value) or clears (none) the player's chat ban; false for an unknown player.
    virtual bool setChatBan(const std::string& id, const std::optional<std::string>& value) = 0;
    virtual void setPushToken(const std::string& id, const std::string& token, std::int64_t millis) = 0;
    virtual std::optional<std::string> pushToken(const std::string& id) = 0;
    /// Stores a session under the hash of its token.
    virtual void insertSession(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresMillis) = 0;
    /// A live session, or none when unknown or expired at `nowMillis`.
    virtual std::optional<SessionRecord> session(const std::string& tokenHash, std::int64_t nowMillis) = 0;
    /// The player of a live session, or none when unknown or expired at `nowMillis`.
    std::optional<std::string> sessionPlayer(const std::string& tokenHash, std::int64_t nowMillis)
    {
        auto found = session(tokenHash, nowMillis);
        return found ? std::optional<std::string>(std::move(found->playerId)) : std::nullopt;
    }
    virtual void deleteExpiredSessions(std::int64_t nowMillis) = 0;
    /// The newest closed duel week whose result the player's document holds (0: none yet).
    virtual std::int64_t duelSettled(const std::string& id) = 0;
    virtual void setDuelSettled(const std::string& id, std::int64_t version) = 0;

    // --- documents, one row per member ---
    virtual std::vector<MemberRecord> members(const std::string& playerId) = 0;
    virtual std::optional<MemberRecord> member(const std::string& playerId, const std::string& name) = 0;
    /// The revision of one member without reading its value: nullopt when the member is absent, an
    /// empty revision when it has none.
    virtual std::optional<std::optional<std::int64_t>> memberRevision(const std::string& playerId,
                                                                      const std::string& name) = 0;
    /// Replaces one member. `section` marks the twelve save sections (a document exists once one is stored).
    virtual void putMember(const std::string& playerId, const std::string& name, bool section, const std::string& value,
                           std::optional<std::int64_t> revision, std::int64_t nowMillis) = 0;
    /// Stores save section `name` unless the stored one is newer: it has a revision and `revision` is
    /// none or lower (a late retry of an older save must not overwrite newer data). None when stored,
    /// else the stored revision that kept it out.
    virtual std::optional<std::int64_t> putSectionUnlessNewer(const std::string& playerId, const std::string& name,
                                                              const std::string& value,
                                                              std::optional<std::int64_t> revision,
                                                              std::int64_t nowMillis)
    {
        const auto stored = memberRevision(playerId, name);
        if (stored && *stored && (!revision || **stored > *revision)) {
            return **stored;
        }
        putMember(playerId, name, true, value, revision, nowMillis);
        return std::nullopt;
    }
    /// Removes one member; no-op when absent.
    virtual void deleteMember(const std::string& playerId, const std::string& name) = 0;

    // --- title data ---
    virtual std::vector<std::pair<std::string, std::string>> titleData() = 0;
    virtual void putTitleData(const std::string& key, const std::string& value) = 0;
    virtual bool removeTitleData(const std::string& key) = 0;

    // --- statistics (rows ordered by value high to low, then seq low to high); positions and pages
    //     come from an index and cost O(log n), never a count of rows ---
    virtual std::optional<StatRecord> stat(const std::string& board, std::int64_t version, const std::string& playerId) = 0;
    virtual void putStat(const std::string& board, std::int64_t version, const std::string& playerId, std::int32_t value,
                         std::int64_t seq) = 0;
    virtual std::int64_t statCount(const std::string& board, std::int64_t version) = 0;
    /// Rows ordered before (value, seq).
    virtual std::int64_t statsAhead(const std::string& board, std::int64_t version, std::int32_t value, std::int64_t seq) = 0;
    /// Rows from 0-based `offset`, at most `limit`, in board order.
    virtual std::vector<StatRecord> statPage(const std::string& board, std::int64_t version, std::int64_t offset,
                                             std::int64_t limit) = 0;
    /// The `limit` rows just before (value, seq), nearest last (board order).
    virtual std::vector<StatRecord> statsBefore(const std::string& board, std::int64_t version, std::int32_t value,
                                                std::int64_t seq, std::int64_t limit) = 0;
    /// The `limit` rows just after (value, seq), in board order.
    virtual std::vector<StatRecord> statsAfter(const std::string& board, std::int64_t version, std::int32_t value,
                                               std::int64_t seq, std::int64_t limit) = 0;

    // --- mail waiting for the next read ---
    /// Adds a mail; returns its new, increasing sequence number.
    virtual std::int64_t insertMail(const std::string& playerId, const std::string& rewardJson, std::int64_t amount,
                                    const std::string& msg, const std::string& msgEn, std::int64_t nowMillis) = 0;
    virtual std::vector<MailRecord> pendingMail(const std::string& playerId) = 0;
    /// Removes the player's waiting mail up to and including `lastSeq`.
    virtual void deletePendingMail(const std::string& playerId, std::int64_t lastSeq) = 0;

    // --- coupons ---
    virtual std::optional<CouponRecord> coupon(const std::string& code) = 0;
    /// Adds a coupon; false when the code exists.
    virtual bool insertCoupon(const CouponRecord& coupon, std::int64_t nowMillis) = 0;
    virtual bool couponUsedBy(const std::string& code, const std::string& playerId) = 0;
    /// Records one use by a player and counts it.
    virtual void recordCouponUse(const std::string& code, const std::string& playerId, std::int64_t nowMillis) = 0;
    /// The grant of `code` from `source` to the player, or none.
    virtual std::optional<CouponGrant> couponGrant(const std::string& source, const std::string& code,
                                                   const std::string& playerId) = 0;
    /// Stores what a player got from a code; throws when that player already has a grant of it.
    virtual void recordCouponGrant(const std::string& playerId, const CouponGrant& grant) = 0;
    /// Every grant of the player, oldest first.
    virtual std::vector<CouponGrant> couponGrants(const std::string& playerId) = 0;

    // --- store purchases ---
    /// Records a store transaction as used by a player; false (nothing stored) when that transaction id
    /// was recorded before, by anyone.
    virtual bool recordPurchase(const std::string& transactionId, const std::string& playerId,
                                const std::string& productId, std::int64_t nowMillis) = 0;

    // --- status ---
    virtual std::int64_t playerCount() = 0;
    /// Players with at least one stored save section.
    virtual std::int64_t documentCount() = 0;
};

}  // namespace server
