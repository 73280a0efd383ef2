/*
 * Checks which items count as rescues, how kinds are named in messages and how boss numbers map to
 * enemy looks.
 */
#include "core/kinds.h"

#include <gtest/gtest.h>

namespace {

using Data::ItemId;

TEST(KindsTest, OnlyTheWorkerThePrincessAndTheChestAreRescues) {
  // Walks the whole range, so a kind added later is expected not to be a rescue until it is listed
  // here.
  for (int i = 0; i < Data::kItemIds; ++i) {
    const ItemId id{i};
    const bool rescue = id == ItemId::Worker || id == ItemId::Princess || id == ItemId::Chest;
    EXPECT_EQ(Data::IsRescue(id), rescue) << Data::KindName(id);
  }
}

// Messages name a kind by its own name, and a number that names none as a number.
TEST(KindsTest, KindsAreNamedForMessages) {
  EXPECT_EQ(Data::KindName(ItemId::Potion), "potion");
  EXPECT_EQ(Data::KindName(ItemId::LevelUp), "level-up star");
  EXPECT_EQ(Data::KindName(Data::EnemyId::Brute), "brute");
  EXPECT_EQ(Data::KindName(Data::EnemyId::Lich), "lich");
  EXPECT_EQ(Data::KindName(Data::WeaponId::Axe), "axe");
  // One past the last item kind, which is 6.
  EXPECT_EQ(Data::KindName(ItemId{7}), "kind 7");
  EXPECT_EQ(Data::KindName(Data::EnemyId{-1}), "kind -1");
}

TEST(KindsTest, ABossWearsTheLookAfterItsKind) {
  // The look is the kind plus one: boss 6 wears look 7, and look 8 leads back to boss 7.
  EXPECT_EQ(Data::BossLook(6), Data::EnemyId::OgreKing);
  EXPECT_EQ(Data::BossLook(8), Data::EnemyId::Lich);
  EXPECT_EQ(Data::BossKindOf(Data::EnemyId::Dragon), 7);
}

}  // namespace
