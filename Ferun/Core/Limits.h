#pragma once

#include <cstdint>

// Every bound the engine puts on data from outside (saves, peers, asset files, mods) in one
// place, each with the arithmetic behind it, so a reviewer can see at a glance how much memory
// or time one hostile byte sequence can cost. Add new limits here rather than next to their use.
namespace ferun::core::limits {

// ---------------------------------------------------------------------------------------------
// Packets
// ---------------------------------------------------------------------------------------------

// Element counts in a packet are 32-bit and positions inside it are kept in 32 bits by the
// readers built on it, so a packet's content stays below 4 GiB: 2^32 - 1 = 4,294,967,295 bytes.
// The largest packet we produce is a world of a 1024 x 1024 map with every layer filled, about
// 250 MiB, so the bound leaves a factor of 16.
inline constexpr std::uint64_t maxPacketSize = 0xFFFFFFFFu;

// The largest element count a container encoder can write: the count field is 32 bits wide.
inline constexpr std::uint64_t maxContainerCount = 0xFFFFFFFFu;

// The smallest encoded size of one element, by which a count read from a packet is checked
// against the bytes left: a string is at least its zero terminator (1 byte); every fixed-width
// value is at least 1 byte. A count c with c x minimum > bytes left cannot be honest, and
// refusing it before anything is sized keeps a 5-byte packet from asking for 2^32 - 1 strings
// (2^32 x 32 bytes = 128 GiB of empty std::string objects).
inline constexpr std::uint64_t minEncodedElementSize = 1;

// ---------------------------------------------------------------------------------------------
// Decompression
// ---------------------------------------------------------------------------------------------

// A compressed body from a save or a peer may inflate without bound (deflate reaches about
// 1032:1, so a 1 MiB body can claim 1 GiB). Inflating stops at 1 GiB = 2^30 bytes: four times
// the largest world packet (about 250 MiB, see maxPacketSize). Compressor uses the same figure
// as its default limit.
inline constexpr std::uint64_t maxUncompressedSize = std::uint64_t(1) << 30;

// The widest and tallest map a definition may offer, and its most tiles. The game's largest
// is 128 x 96 = 12,288 tiles. A side may reach 512, past what the terrain draws
// (maxTerrainTiles, 511, which cuts the rest), and the tiles 65,536 = 256^2, over five times the
// largest map, so a mod's "1e9 1e9" cannot make the generator loop for ever.
inline constexpr std::uint32_t maxMapSide = 512;
inline constexpr std::uint64_t maxMapTiles = std::uint64_t(256) * 256;

// The world of a save is inflated up to what a world of the largest map can hold, and refused
// as soon as it passes that. The largest map is maxMapTiles = 65,536 tiles. A new game of three
// players on the smallest map (32 x 24 = 768 tiles) is a world of about 290 KB, some 380 bytes
// a tile with the players' own records counted in; 2 KiB = 2^11 bytes a tile leaves a factor of
// five for a crowded late game, so 2^16 x 2^11 = 2^27 bytes = 128 MiB. A zlib bomb then costs at most that
// much memory and the time to inflate it, not the 1 GiB of maxUncompressedSize.
inline constexpr std::uint64_t maxSavedWorldBytesPerTile = std::uint64_t(1) << 11;
inline constexpr std::uint64_t maxSavedWorldSize = maxMapTiles * maxSavedWorldBytesPerTile;

// A save's header is read on its own to list the save: a version, a player's name, the turn,
// the checksum and the active mods. 256 mods with names of up to 255 bytes come to 64 KiB; the
// header reader reads on past its first 4 KiB block up to 1 MiB = 2^20 bytes, a factor of 16,
// and treats a file whose header is longer as no save.
inline constexpr std::uint64_t maxSaveHeaderSize = std::uint64_t(1) << 20;

// ---------------------------------------------------------------------------------------------
// Entity ids
// ---------------------------------------------------------------------------------------------

// An entity manager stores an entity at the position given by its id, so an id that a save or a
// peer brings sizes the manager's vector. The largest map preset (1024 x 1024 tiles, 2^20) with
// a few features, buildings or scene objects per tile stays below 2^22 = 4,194,304 ids; that
// many empty positions cost 2^22 x 8 bytes = 32 MiB per manager, which is the most an id from
// outside can make us allocate. Ids above the cap are refused.
inline constexpr std::uint32_t maxEntityID = (std::uint32_t(1) << 22) - 1;

// ---------------------------------------------------------------------------------------------
// World records
// ---------------------------------------------------------------------------------------------

// A player's researched upgrades travel as a count and one name each. The game's technology
// tree has about a hundred upgrades per faction and mods add to it; 2^16 = 65,536 names leave a
// factor of several hundred. The count is also checked against the bytes left (a name is at
// least its terminator), so a short packet cannot claim more; the cap bounds what a long
// hostile packet of empty names could make the reader resolve (65,536 lookups).
inline constexpr std::uint32_t maxUpgradesPerSet = std::uint32_t(1) << 16;

// The climate record counts its samples in one byte, so at most 255 (one per climate region) fit
// it; a world that would need more throws when it is written rather than saving a count taken
// modulo 256 that its reader would misparse. The largest map (104 x 80 tiles) at the densest
// region setting has a few dozen regions.
inline constexpr std::uint32_t maxClimateSamples = 255;

// A technology's tier comes from its upgrade's position in the data, which mods set, and the
// research tree keeps one entry (a 4-byte index and a list, 32 bytes) per tier up to the highest,
// so a position of 1e9 would ask for a billion entries (32 GB). The game's trees have eleven
// tiers; indices 0 to 255 leave room for any mod and cost at most 256 x 32 bytes = 8 KiB.
// Higher positions join the last tier.
inline constexpr std::uint32_t maxTechnologyTierIndex = 255;

// ---------------------------------------------------------------------------------------------
// Game data definitions
// ---------------------------------------------------------------------------------------------

// The children of one element of a world definition file (a unit's weapons, a type's traits,
// effects or actions). The game's own files have at most 32; each child becomes an object of
// the type, and some (weapons, traits) one more for every unit of it, so 10^6 of them cost
// gigabytes and make every turn crawl. 1,024 leaves a factor of 32; a longer list refuses the
// file.
inline constexpr std::uint32_t maxDefinitionListLength = 1024;

// The weapons of one unit type. Every unit of the type carries one weapon entity per entry and
// the computer players score each weapon against each target every turn; the game's types
// have at most 4, so 32 leave room for any design.
inline constexpr std::uint32_t maxWeaponsPerUnitType = 32;

// Item and cargo slots of a unit, the sum of its attribute modifiers. Each slot is a pointer in
// a vector sized when the unit is made (8 bytes), and the screens list every slot. The game's
// units have at most 2 of either; 64 leave room for any design and cost 512 bytes a unit. A
// definition whose own value passes the cap is refused; a sum that passes it at play (many
// bonuses) is taken as the cap.
inline constexpr std::uint32_t maxUnitSlots = 64;

// Counts and distances in tiles read from definitions as integers: a quest's count, a spawn's
// number of units, an area's radius, a sound's variant count. An area of radius r holds
// 3r(r + 1) + 1 tiles, so a radius of 1,024 already covers any map (the largest is 128 x 96);
// 2^16 = 65,536 leaves every count a design might want while keeping a loop over tiles or units
// it sizes far below 2^32 steps. Larger values refuse the file.
inline constexpr std::uint32_t maxDefinitionCount = std::uint32_t(1) << 16;

// ---------------------------------------------------------------------------------------------
// Strings
// ---------------------------------------------------------------------------------------------

// A version number is three decimal numbers of up to ten digits each with two dots
// (3 x 10 + 2 = 32 bytes); real ones are like "1.14.2" (6 bytes). Twice that, 64 bytes, is the
// longest version text accepted from a packet; a longer one makes the record invalid.
inline constexpr std::uint64_t maxVersionStringLength = 64;

// A player's name as a joining peer gives it: the platforms allow 32 characters, at most 4 bytes
// each in UTF-8 (128 bytes); twice that is the longest name taken from a packet. The name is
// logged, stored in the world and sent to every player, so a longer one refuses the join.
inline constexpr std::uint64_t maxUserNameLength = 256;

// The longest name a seat takes: 32 characters, what the platforms allow a user name and what a
// seat row, the chat's sender and the turn panel have room for. The host cuts a longer name
// there (on a character's boundary), so no peer's name pushes the others' out of view;
// maxUserNameLength still bounds the bytes read (32 characters of up to 4 bytes each are 128
// bytes).
inline constexpr std::uint32_t maxPlayerNameCharacters = 32;

// A seat's key: the host gives each client one when it first takes a seat, and only a join that
// brings it back takes that seat again while a game runs. 16 random bytes (128 bits, written as
// 32 hexadecimal digits) leave a stranger nothing to guess; a join whose key has another length
// is refused like a malformed one.
inline constexpr std::uint32_t seatKeyBytes = 16;
inline constexpr std::uint32_t seatKeyLength = 2 * seatKeyBytes;

// How long a running game's seat waits for the holder of its key once its player left. A player
// whose game crashed starts it again and joins in a minute or two on a slow machine; five minutes
// leave room for that, and bound what a stranger who took a free seat and left can lock: the seat
// is free again for the next join (its own player's name first) after that, or at once when the
// host frees it.
inline constexpr std::uint32_t seatKeyWaitSeconds = 300;

// A chat line: one typed into the chat box is a few hundred bytes. The host copies each line to
// every recipient, so a line of a whole frame (1 MiB) would cost that much again per player and
// hold up the honest clients' reads; every screen shows it, and a label lays out each character.
// 4 KiB = 4,096 bytes is ten times a long typed line: the host delivers no longer one, and a chat
// box cuts a longer one it receives there.
inline constexpr std::uint64_t maxChatTextLength = 4096;

// The characters of one chat line as a chat box takes and shows it: 256, what chat boxes commonly
// allow (five lines of the chat's 420 pixels in the game's font). A longer line it receives (an
// older client may send up to maxChatTextLength bytes) is cut there, so every line's labels and
// glyphs stay small whatever a peer sends.
inline constexpr std::uint32_t maxChatLineCharacters = 256;

// The lines a chat box keeps: each is a laid-out label, and a list of thousands makes every new
// line's layout and every scroll slow. 200 lines are an evening's talk; the oldest go first.
inline constexpr std::uint32_t maxChatLinesShown = 200;

// ---------------------------------------------------------------------------------------------
// Platform lobbies
// ---------------------------------------------------------------------------------------------

// Attribute values of a platform lobby that another player made. The longest value a host of
// ours writes is its list of active mods: 256 mods with names of up to 255 bytes and a comma
// each come to 256 x 256 = 65,536 bytes. With at most 64 attributes (the platform's own cap)
// one lobby's data then costs at most 64 x 64 KiB = 4 MiB however it was filled.
inline constexpr std::uint64_t maxLobbyAttributeValueLength = 65536;

// Pairs of data read from a Steam lobby that another player made. A host of ours writes 15;
// 64 leaves room for the keys of later versions. Each pair comes through the platform's
// buffers of 255 bytes for the key and 8,192 for the value, so one lobby costs at most
// 64 x 8,447 bytes = 540,608 bytes, about 528 KiB, however it was filled.
inline constexpr std::int64_t maxSteamLobbyDataPairs = 64;

// The id of the online services' lobby that a host tells its players to join. The service's
// ids are 32 hexadecimal digits; 256 bytes leave a factor of eight. The id is logged and handed
// to the service's search, so a longer one refuses the message.
inline constexpr std::uint64_t maxLobbyIDLength = 256;

// ---------------------------------------------------------------------------------------------
// Network frames and connections
// ---------------------------------------------------------------------------------------------

// A peer announces each frame's length before its body, so the length is a claim, not a fact:
// the reader takes memory only as the frame's bytes arrive (at most twice what has arrived plus
// 64 KiB), and refuses a length above its communicator's limit outright.
//
// A game server hears orders, chat lines and join requests from its clients; the largest, a join
// with a long mod list, is a few KiB. 1 MiB = 2^20 bytes leaves a factor of over 100, and a
// server with maxConnectionSlots clients each half-way through such a frame holds at most
// 1024 x 1 MiB = 1 GiB, in practice 32 x 1 MiB.
inline constexpr std::uint32_t maxServerFrameSize = std::uint32_t(1) << 20;

// A game client receives the whole world when a game starts (see maxPacketSize: about 250 MiB for
// the largest map with every layer filled) and the master server's game list. 2^29 = 512 MiB is
// twice the largest world, and below maxPacketSize, so a frame always fits a packet.
inline constexpr std::uint32_t maxClientFrameSize = std::uint32_t(1) << 29;

// What waits to be written to one peer: the frames not yet taken by the system. A peer that
// stops reading otherwise holds all that is sent to it until the write stall time-out (two
// minutes), however much that is. One frame of the largest size a client takes (the world when
// a game starts) and 64 MiB of the traffic around it fit; a peer past that is disconnected.
inline constexpr std::uint64_t maxQueuedBytesPerConnection = std::uint64_t(maxClientFrameSize) + (std::uint64_t(1) << 26);

// What one peer's received packets that the main thread has not handled yet may hold of the game
// server's memory: their bytes (the capacity of each packet's buffer) and their queue entries. A
// peer that sends faster than the host handles its messages fills it; its socket is then not read
// until the main thread has taken half of it, so the system's buffers and the peer wait, not our
// memory. 2 MiB = 2^21 bytes hold two frames of the largest size a server takes
// (maxServerFrameSize). A read is sized so that even frames of one byte, each in a spare buffer of
// 512 bytes with a 72-byte entry, stay within the bound; only a large frame read straight into
// its blocks may end past it, by at most one frame. With the frame being read beside them (at
// most twice its arrived bytes plus a 64 KiB chunk) and the 64 KiB read chunk, one peer holds at
// most 2 + 1 + 2 + 1/8 MiB, about 5 MiB, and a host of the default 40 clients 200 MiB, however
// fast they send.
inline constexpr std::uint64_t maxReceivedBytesPerConnection = std::uint64_t(1) << 21;

// The packets one peer of the game server may hand to the main thread in one receive step (once a
// frame). The peers' packets are taken in turn, one from each, so a peer that sends without pause
// gets its share and no more, and every other peer's next packet waits at most one turn of the
// peers. A player sends a few messages a second (its orders, a chat line, its ping answer); 64 a
// frame are 3,840 a second at 60 frames a second. A peer's last packets after its connection ended
// are not counted, so its seat is free a frame or two later. A batch (id 1 to id 5) is handed over
// whole in one step: one of more packets than this is refused.
inline constexpr std::uint32_t maxPacketsPerPeerPerStep = 64;

// The connection table of a communicator is a vector of slots, sized by the configured client
// limit ("Network/ListenMaxClients", a value the user edits) or by a slot index. Slots are
// 16 bytes each; 1024 slots are 16 KiB, and a game has at most a few dozen players.
inline constexpr std::uint32_t maxConnectionSlots = 1024;

// A hole punch listens on a port any machine can reach and takes the first connection that
// answers with the right one-byte nonce; a stranger who connects guesses it with a chance of 1 in
// 256 per try. After 3 wrong nonces, a chance of 3 in 256 of ever getting in, the punch ends and the
// join goes through the master server's relay instead. The peer we were introduced to never sends
// a wrong one.
inline constexpr std::uint32_t maxPunchNonceFailures = 3;

// ---------------------------------------------------------------------------------------------
// What the host answers one peer
// ---------------------------------------------------------------------------------------------

// Messages whose answer goes to every player (a chat line to each, a seat's change as a player
// update to each, a pause of the turn timer as an announcement to each), and pings, which are
// answered, are taken from one peer at a rate, with room for a burst; beyond it they are dropped
// (the first drop of each kind is logged once for the connection). What the host sends each
// second in answer to one peer is then bounded: each second, to each other client, at most
//   chat:           2 lines x (4,096 + 15 bytes of line, ids and frame)   =  8,222 bytes,
//   ready:          2 player updates (a player's record with its frame,
//                   320 bytes in a new game)                              =    640 bytes,
//   seat settings:  4 player updates                                      =  1,280 bytes,
//   turn timer:     1 announcement (about 40 bytes with the name) and 1 timer update (21 bytes),
// and to the peer itself 2 ping answers of 6 bytes: about 10 KiB a second and client after the
// first burst, where 100,000 chat lines of 20 bytes a second, copied to 8 clients, would be
// 16 MB a second.
//
// Pings: every connection is pinged once a second, and a peer answers the host's pings and pings
// it once a second itself; 2 answers a second with 4 at once keep a late burst whole. A ping
// answer that no ping of ours asked for is not measured (a peer's stream of them would be sent
// on to every client as its seat's ping).
inline constexpr double pingAnswersPerSecond = 2.0;
inline constexpr double pingAnswerBurst = 4.0;
// Chat: a fast typist sends a line every few seconds; 10 at once let a paste of a few lines pass.
inline constexpr double chatLinesPerSecond = 2.0;
inline constexpr double chatLineBurst = 10.0;
// Ready: the lobby's button and the end of a turn, a click each; a player who changes its mind
// clicks twice.
inline constexpr double readiesPerSecond = 2.0;
inline constexpr double readyBurst = 4.0;
// A seat's settings in the lobby (name, colour, team, difficulty, faction): a player going
// through the colours clicks a few a second.
inline constexpr double seatSettingsPerSecond = 4.0;
inline constexpr double seatSettingBurst = 16.0;
// The turn timer's pause and restart, each announced to every player.
inline constexpr double turnTimerSwitchesPerSecond = 1.0;
inline constexpr double turnTimerSwitchBurst = 4.0;

// ---------------------------------------------------------------------------------------------
// Router port mappings
// ---------------------------------------------------------------------------------------------

// The router lists its port mappings one index at a time until it reports no more; a router that
// never does would keep the UPnP worker asking for ever. Home routers keep a few dozen mappings
// and refuse more than a few hundred, so the listing stops after 1024 entries.
inline constexpr std::uint32_t maxListedPortMappings = 1024;

// ---------------------------------------------------------------------------------------------
// Configuration, crash reports
// ---------------------------------------------------------------------------------------------

// The configuration file holds about 200 entries, some 10 KiB; its longest values are the mod
// lists, and 5,000 installed mods with 60-byte paths make "Mods/Installed" and "Mods/Disabled"
// 2 x 300 KB. A file above 2 MiB = 2^21 bytes is no configuration we wrote: it is moved aside
// like a damaged one instead of being parsed (its property tree would take some 20 times its
// size, and 100,000 entries of a hostile file took seconds and hundreds of megabytes).
inline constexpr std::uint64_t maxConfigurationFileSize = std::uint64_t(1) << 21;

// The report server answers an upload with a short receipt ("Report 42 received."). The crash
// reporter keeps and logs at most 4 KiB = 4096 bytes of the reply; the rest is counted and
// dropped as it arrives, so a hostile server can cost neither memory nor log space.
inline constexpr std::uint64_t maxReportReplySize = 4096;

// The crash reporter redacts the game's log line by line. A line above 1 MiB = 2^20 bytes is
// cut there and its pieces are redacted as lines of their own, so one endless line cannot make
// the redaction hold the whole log; the longest real line, a stack frame, is 10 KiB.
inline constexpr std::uint64_t maxRedactedLineLength = std::uint64_t(1) << 20;

// ---------------------------------------------------------------------------------------------
// Display
// ---------------------------------------------------------------------------------------------

// A side of a window, a configured resolution ("Video/WindowedResolution", a value the user
// edits) or a cursor or icon image. 16,384 pixels is the largest framebuffer side Vulkan
// drivers offer today and twice an 8K display (7,680); an RGBA image that size is
// 16,384^2 x 4 bytes = 1 GiB, so a hand-edited "99999x99999" is refused before the window
// system is asked for 40 GB.
inline constexpr std::uint32_t maxDisplaySide = 16384;

// ---------------------------------------------------------------------------------------------
// Sounds
// ---------------------------------------------------------------------------------------------

// Sound files come from mods. The mixer plays mono and stereo only; a file with more channels
// is logged and stays silent rather than reaching OpenAL as garbled stereo.
inline constexpr std::uint32_t maxSoundChannels = 2;

// Sample rates a sound file may claim. Below 1,000 Hz nothing audible is left, and 0 would
// divide by zero in a duration; above 384,000 Hz (the highest studio rate) a streamed source's
// buffer count (rate x 4 / 44,100) would only be held by the cap below.
inline constexpr std::uint32_t minSoundSampleRate = 1000;
inline constexpr std::uint32_t maxSoundSampleRate = 384000;

// A cached sound is decoded whole into memory as 16-bit samples. 2^27 bytes = 128 MiB holds
// 128 MiB / (48,000 Hz x 2 channels x 2 bytes) = 699 s, over eleven minutes of stereo at
// 48 kHz; interface and effect sounds last seconds, and longer sounds belong to streaming.
inline constexpr std::uint64_t maxCachedSoundSize = std::uint64_t(1) << 27;

// The frame count in a WAV header is a claim. The formats the reader takes store at least
// 4 bits per sample (IMA and Microsoft ADPCM), so the 16-bit samples decoded from a file are
// at most 16 / 4 = 4 times its size; a header that claims more is refused before anything is
// allocated. (A 44-byte file cannot ask for 128 MiB.)
inline constexpr std::uint64_t maxWAVExpansion = 4;

// A streamed source keeps max(2, rate x 4 / 44,100) buffers of 16,384 frames: two up to
// 22,050 Hz, four at 44,100 and 48,000 Hz, eight at 96,000 Hz. Capped at 8, one source holds at
// most 8 x 16,384 frames x 2 channels x 2 bytes = 512 KiB, and the 16 streamed sources 8 MiB.
inline constexpr std::uint32_t minStreamBuffers = 2;
inline constexpr std::uint32_t maxStreamBuffers = 8;

// A damaged Ogg Vorbis file can make the decoder fail again and again without moving on. A
// refill gives up after 16 failed reads in a row and ends the stream, so the streaming thread
// never spins while it holds the mixer's streaming lock; a real hole in a file costs one
// failed read.
inline constexpr std::uint32_t maxConsecutiveDecodeErrors = 16;

// "Audio/MaxCachedSources" is a number the user edits, and each cached source is an OpenAL
// source with its voice (a few KiB in the library). 4,096 sources are 16 times the library's
// own default of 256 and cost a few tens of MiB; a larger value is taken as 4,096.
inline constexpr std::uint32_t maxCachedSources = 4096;

// Auxiliary effect slots are made one by one until the device refuses one. OpenAL Soft allows
// 64 by default; the loop also stops at 64, so a library that never refuses cannot make it run
// for ever.
inline constexpr std::uint32_t maxAuxiliaryEffectSlots = 64;

// ---------------------------------------------------------------------------------------------
// Meshes
// ---------------------------------------------------------------------------------------------

// A mesh file comes from a mod and is read into memory whole. The largest mesh we draw, a
// terrain chunk of 256 x 256 tiles with 4 vertices of 16 floats each, is 256^2 x 4 x 16 x 4 bytes
// = 16 MiB; 256 MiB (2^28 bytes) leaves a factor of 16 and keeps one hostile file from asking the
// loader threads for gigabytes.
inline constexpr std::uint64_t maxMeshFileSize = std::uint64_t(1) << 28;

// Counts in a mesh file are checked against the bytes left (4 bytes a float or an index, at
// least 21 bytes a bounding volume) before anything is sized, so with maxMeshFileSize no list
// can exceed 2^26 entries. Bounding volumes are a handful per mesh (hit boxes of a model's
// parts); 4,096 of one kind leaves room for any authored model and caps one list at
// 4,096 x 64 bytes = 256 KiB of records.
inline constexpr std::uint32_t maxBoundingVolumes = 4096;

// ---------------------------------------------------------------------------------------------
// Animations
// ---------------------------------------------------------------------------------------------

// An animation file comes from a mod and is read into memory whole. A unit's longest clip is a
// few seconds of 60 bones: 60 bones x 300 frames (10 s at 30 frames a second) x 40 bytes a
// keyframe = 720 KB. 64 MiB (2^26 bytes) leaves a factor of about 90 for longer cut-scene clips
// and keeps one hostile file from asking the loader threads for gigabytes.
inline constexpr std::uint64_t maxAnimationFileSize = std::uint64_t(1) << 26;

// Frames per bone. The bytes left bound the product bones x frames x 40 already; this ceiling
// keeps a clip of no bones from claiming a huge frame count: 2^20 frames are over nine hours at
// 30 frames a second, and a bone of that many keyframes is 40 MiB, within the file limit.
inline constexpr std::uint32_t maxAnimationFrames = std::uint32_t(1) << 20;

// The uniform blocks of animated models hold 128 bone matrices (128 x 64 = 8 KiB of the
// 16 KiB a uniform block may take on every device); more bones are not copied.
inline constexpr std::uint32_t maxModelBones = 128;

// ---------------------------------------------------------------------------------------------
// Texture files
// ---------------------------------------------------------------------------------------------

// The largest side of an image read from a file. Devices that draw the game allow 16,384 pixels
// (the common maxImageDimension2D); a header claiming more cannot become a texture, so the
// decoders refuse it before they allocate anything. A texture's build checks the device's own
// limit again.
inline constexpr std::uint32_t maxTextureSide = 16384;

// The widest and tallest map the game's terrain can draw: its heightmap holds 32 samples per
// tile and 17 (columns) or 1 (rows) more, one texture side at most, so (16,384 - 17) / 32 = 511
// tiles. The largest preset (128 x 96) stays far below; a larger map from a mod or a save is
// drawn cut to this size, never written past its textures.
inline constexpr std::uint32_t maxTerrainTiles = (maxTextureSide - 17) / 32;

// The most plants, rocks or decals of one set a tile's place may draw (a feature type's
// cluster size). A tile has nine places and a feature two plant sets, so a forest tile holds at
// most 9 x 32 x 2 = 576 plants, about 2 MiB of vertices with the game's meshes; the game's own
// sets stay below 8.
inline constexpr std::int32_t maxClusterSize = 32;

// The most bytes one decoded image may take: a 16,384-pixel square of 8-bit RGBA is
// 16,384^2 x 4 = 1 GiB (2^30). 16-bit RGBA of that size would be 2 GiB and is refused.
inline constexpr std::uint64_t maxDecodedTextureSize = std::uint64_t(1) << 30;

// The largest DDS file read: a 16,384-pixel square of DXT5 blocks (1 byte a pixel) with its mip
// levels is 16,384^2 x 4/3 = 341 MiB; 512 MiB (2^29) keeps a hostile file from asking a loader
// thread for more.
inline constexpr std::uint64_t maxDDSFileSize = std::uint64_t(1) << 29;

// The largest image written (screenshots): the writers take sizes from the display image, but
// a size is checked against the pixels given before the library reads a row.
inline constexpr std::uint32_t maxWrittenImageSide = maxTextureSide;

// ---------------------------------------------------------------------------------------------
// Particle systems
// ---------------------------------------------------------------------------------------------

// The particles one emitter burst may schedule. A scene file (a mod's) gives the count; every
// particle costs its 136-byte record, then four vertices of up to 12 floats (192 bytes) and six
// indices (24 bytes) held once on the CPU and once in each of two streaming buffers, about 784
// bytes, so a burst of 2^16 = 65,536 costs 49 MiB: a blizzard of 10,000 flakes fits six times
// over, and a typo cannot ask for 2^32 particles.
inline constexpr std::uint32_t maxParticlesPerBurst = std::uint32_t(1) << 16;

// The frames of a particle flip-book (columns x rows). Frames are at least a texel: a 4,096-texel
// sheet of 256 x 256 frames has 2^16 = 65,536 of 16 x 16 texels, which is the cap; it keeps the
// counts inside the 32-bit integers the frame arithmetic uses.
inline constexpr std::uint32_t maxParticleFrames = std::uint32_t(1) << 16;

// ---------------------------------------------------------------------------------------------
// Installed mods
// ---------------------------------------------------------------------------------------------

// The mods one scan lists, local folders and subscribed workshop items each. Every mod is a
// record, a workshop query and a line on the mods screen, and its data loads at start-up; the
// start-up is measured with 5,000 mods, and 16,384 (2^14) keeps a folder of a million entries
// (or a platform answering with 2^32 subscriptions) from stalling it.
inline constexpr std::uint32_t maxInstalledMods = std::uint32_t(1) << 14;

// The bytes read of a mod's workshop link file: a 64-bit id is at most 20 decimal digits, and
// a few more leave room for a line end or blanks an editor added.
inline constexpr std::uint32_t maxWorkshopLinkFileSize = 64;

} // namespace ferun::core::limits
