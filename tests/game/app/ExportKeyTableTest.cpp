// The class-export keys are part of the saved-game format: a saved location state or profile
// names the class of every object it holds through a pointer by its key. The whole program
// registers exactly the table's keys: none dropped (old saves would no longer read) and none of
// the abstract bases that no save can hold (a key with no class behind it in any file).
#include <boost/serialization/extended_type_info.hpp>

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace ExportKeyTable
{

// Looks up a fixed list of class keys in Boost.Serialization's process-wide registry and expects a
// hit for each, then looks up six names of abstract bases and expects none. The registry is filled
// by static initialisers before main runs, so the test creates no object and calls no set-up; the
// outcome depends on which registrations are linked into the program. Keys are matched as exact
// text, so "Plox::TFader" and "TFader" would be two different keys, and a changed spelling here
// counts as a different key.
const char* const kKeys[] = {"Plox::TTransform",
                             "Plox::TTransformTree",
                             "Plox::TImageExRenderable",
                             "Plox::TImageRenderable",
                             "Plox::TImageCellRenderable",
                             "Plox::TRenderableString",
                             "Plox::TStringRenderable",
                             "Plox::TParticleControler",
                             "Plox::TParticleRenderable",
                             "Plox::TParticleUpdatable",
                             "Plox::TWidgetUpdatable",
                             "Plox::TWidgetControler",
                             "Plox::TRenderableParticleSystem",
                             "Plox::TColorizedImageRenderable",
                             "TCommand",
                             "TCommandUpdateCounter",
                             "TCommandWithStops",
                             "Plox::TFader",
                             "Plox::TFaderInf",
                             "LinePath",
                             "CirclePath",
                             "PathWalker",
                             "TClipVar",
                             "TakeUseGamesBase::cPickHint",
                             "TakeUseGamesBase::cClickHint",
                             "TakeUseGamesBase::cUseHint",
                             "TakeUseGamesBase::cLocationHint",
                             "RequiredHint",
                             "HintNeg",
                             "And",
                             "Or",
                             "BaseObject",
                             "BaseObject::BaseRenderDelegate",
                             "Clip",
                             "cBezierPath",
                             "TWaver",
                             "TRotator",
                             "TScaler",
                             "HiddenObjectsList",
                             "MinigamePointer",
                             "ActiveObject",
                             "Item",
                             "ItemStringCondition",
                             "ItemNameCondition",
                             "ItemTypeCondition",
                             "Inventory",
                             "ItemSlot",
                             "ObjectsContainer",
                             "TMenuWidget",
                             "ArchTrophy",
                             "MayaTrophy",
                             "TracesTrophy",
                             "SlidersTrophy",
                             "FishTrophy",
                             "SpeedTrophy",
                             "AMUTTrophy",
                             "EMUTTrophy",
                             "ELUTTrophy",
                             "NoMistakeTrophy",
                             "AAFATrophy",
                             "HoUnderTimeTrophy",
                             "AllHoUnderTimeTrophy",
                             "TLocationA",
                             "TLocationB",
                             "TLocationD",
                             "TLocationE",
                             "TLocationF",
                             "PatternHint",
                             "TLocationG",
                             "TLocationH",
                             "TLocationI",
                             "TLocationJ",
                             "TLocationK",
                             "TLocationL"};

// The two loops report differently. The first stops the whole test at the first missing key, so
// the abstract bases are checked only once the full list has been found; the second uses a
// non-fatal check and names each base that turns out to have a key.
TEST(ExportKeyTableTest, TheProgramRegistersTheSavedGameKeysAndNoOthers)
{
    // Checked while compiling: adding or removing an entry without changing 74 stops the build, so
    // the list cannot change length unnoticed. A renamed entry keeps the count and shows up only
    // in the lookup below.
    static_assert(std::size(kKeys) == 74);
    for (const char* key : kKeys)
    {
        // The lookup goes by the key's text, not by a C++ type, so this test needs none of the
        // class headers. It gives null when nothing is registered under the key.
        const boost::serialization::extended_type_info* type =
            boost::serialization::extended_type_info::find(key);
        // Fatal because the next line dereferences the pointer. The key is added to the message,
        // as the loop alone would not tell which entry failed.
        ASSERT_NE(type, nullptr) << key;
        // Compares the characters rather than the addresses: the registered key and the entry here
        // may be separate strings with equal text.
        EXPECT_STREQ(type->get_key(), key);
    }
    // Abstract bases: no saved file names them, so they have no key.
    for (const char* key : {"ItemCondition", "TakeUseGamesBase", "TakeUseGamesBase::HintCondition",
                            "TakeUseGamesBase::cHintBase", "Trophy", "TMemoBoard"})
        EXPECT_EQ(boost::serialization::extended_type_info::find(key), nullptr) << key;
}

} // namespace ExportKeyTable
