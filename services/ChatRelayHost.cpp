/*
 * Starts a chat relay inside the program, over the same database file the embedded back-end uses.
 * The constructor layers the configuration, loads the word list, opens the storage, binds a port
 * and starts the relay. Exceptions from the storage or relay are logged and leave port_ at -1, so
 * the world still comes up without chat.
 */
#include "services/ChatRelayHost.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "server/ChatRelay.h"
#include "server/ChatRelayConfig.h"
#include "server/SqliteStorage.h"
#include "services/Backend.h"
#include "wordmask/WordMask.h"

namespace services {

ChatRelayHost::ChatRelayHost(engine::World& world) : engine::WorldSystem(world)
{
    server::ChatRelayConfig config;
    if (const auto text = world.resources().loadText("server/settings.json")) {
        std::string error;
        if (!config.readJson(*text, error)) {
            world.log().warning("chat relay settings ignored: " + error);
        }
    }
    // The console of this same program logs in with its own setting.
    if (const std::string key = world.settings().getString("ChatOperatorKey", ""); !key.empty()) {
        // Applied after the settings file, so a non-empty setting wins over the file's key.
        config.operatorKey = key;
    }
    // In-process the relay is for this device alone.
    config.host = "127.0.0.1";
    config.threads = 1;
    // Stays empty when the table is missing; the relay starts all the same.
    std::vector<std::u16string> words;
    if (const auto table = world.resources().loadText("filter/chat_words.txt")) {
        words = wordmask::parseTable(*table);
    }
    try {
        storage_ = std::make_unique<server::SqliteStorage>(Backend::embeddedDatabase(world));
        relay_ = std::make_unique<server::ChatRelay>(*storage_, config, std::move(words));
        // Port 0 lets the system pick a free port, and bind() returns the one it got. Binding
        // before start() makes the number known when the constructor ends.
        port_ = relay_->bind(0);
        if (port_ < 0) {
            world.log().error("the in-process chat relay could not bind a loopback port");
            return;
        }
        relay_->start();
    } catch (const std::exception& error) {
        world.log().error(std::string("the in-process chat relay could not start: ") + error.what());
        relay_.reset();
        storage_.reset();
        port_ = -1;
    }
}

ChatRelayHost::~ChatRelayHost()
{
    // The relay works on a reference to the storage, so it must be gone before the storage closes.
    relay_.reset();
    storage_.reset();
}

}  // namespace services
