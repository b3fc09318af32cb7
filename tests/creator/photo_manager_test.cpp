#include <gtest/gtest.h>

#include <set>

#include "creator/photo_manager.h"
#include "platform/assets/resources.h"
#include "platform/scene/world.h"
#include "platform/services/service_settings.h"
#include "platform/services/services.h"
#include "platform/services/stand_in_services.h"
#include "platform/time/loop.h"
#include "platform/widgets/image.h"
#include "support/temp_dir.h"
#include "ui/gui_manager.h"

namespace {

// A picture whose every pixel differs from its neighbours, some of them half transparent.
Image Pattern(int w, int h) {
    Image img{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    // One pixel to the right adds 148 or 149 to a channel, modulo 256, so side-by-side pixels
    // can't come out equal.
    for (size_t i = 0; i < img.rgba.size(); i++) img.rgba[i] = uint8_t(i * 37 + i / 7);
    return img;
}

class Photos : public ::testing::Test {
protected:
    // The engine and the services are singletons that outlive a test, so both are reset before the
    // scene objects are created. The fixed step of 0.02 s matches the one Frames passes.
    void SetUp() override {
        Engine::Get().Reset();
        Engine::Get().SetDeterministic(true, 0.02f, 1);
        Services::Reset();
        Resources::SetRoot(SANDBOX_SOURCE_ASSETS);
        StandInServices::Get().SetPhotosFolder(dir.Path().string());
        SceneObject::Create("GUIManager")->AddComponent<GUIManager>();
        pm = SceneObject::Create("Photos")->AddComponent<PhotoManager>();
    }
    void TearDown() override {
        Services::Reset();
        Engine::Get().Reset();
    }
    void Use(const std::string& answers) { StandInServices::Get().Configure(ServiceSettings::Parse(answers)); }
    // Each frame is 0.02 s of game time, so a delay of 0.1 s spans about five frames.
    void Frames(int n) {
        for (int i = 0; i < n; i++) Engine::Get().Frame(0.02f);
    }
    // Uses EXPECT_TRUE because ASSERT_TRUE can't stand in a function that returns a value.
    std::string Photo(const std::string& name, int w, int h) {
        EXPECT_TRUE(SavePng(Pattern(w, h), dir.File(name)));
        return dir.File(name);
    }

    TempDir dir;
    PhotoManager* pm = nullptr;
};

TEST_F(Photos, ImportsShrinkToSixtyFourOnTheLongerSide) {
    struct Case {
        int w, h, ew, eh;
    };
    // The shorter side is scaled by 64 over the longer one and cut to a whole number: 201x200
    // gives 200 * 64 / 201 = 63.7, so 63. For 2000x3 the result would be 0, and it is raised to 1.
    // 50x30 already fits and isn't enlarged.
    const Case cases[] = {{640, 480, 64, 48}, {480, 640, 48, 64}, {100, 100, 64, 64}, {50, 30, 50, 30},
                          {201, 200, 64, 63}, {2000, 3, 64, 1},   {3, 2000, 1, 64},   {64, 64, 64, 64}};
    for (const Case& c : cases) {
        EXPECT_EQ(PhotoManager::ShrunkSize(c.w, c.h), std::make_pair(c.ew, c.eh)) << c.w << "x" << c.h;
        auto t = pm->InputTexture(Texture::FromImage(Pattern(c.w, c.h)), "k");
        EXPECT_EQ(t->width(), c.ew);
        EXPECT_EQ(t->height(), c.eh);
        EXPECT_EQ(t->filterMode, FilterMode::Point);
    }
    EXPECT_EQ(GUIManager::Instance()->GetTexture2D("k")->width(), 64) << "cached under its key";
}

TEST_F(Photos, ShrinkingPicksPixelsWithoutBlending) {
    auto src = Texture::FromImage(Pattern(128, 128));
    auto t = pm->InputTexture(src, "");
    std::set<uint32_t> original;
    // Packs the four channels into one number for the set lookup. Red is widened to unsigned
    // first, since shifting it by 24 as a plain int could run into the sign bit.
    for (Color32 c : src->GetPixels32()) original.insert(uint32_t(c.r) << 24 | c.g << 16 | c.b << 8 | c.a);
    for (Color32 c : t->GetPixels32())
        EXPECT_TRUE(original.count(uint32_t(c.r) << 24 | c.g << 16 | c.b << 8 | c.a)) << "a blended colour";
}

TEST_F(Photos, SavedPicturesDecodeToTheSamePixels) {
    auto t = Texture::FromImage(Pattern(37, 23));
    TextureSave saved = PhotoManager::MakeSavePhoto(*t);
    EXPECT_EQ(saved.SizeTexture, (Vector2Json{37, 23}));
    // numberOfElements counts the stored pieces of the encoded picture, not its pixels or bytes.
    EXPECT_EQ(saved.numberOfElements, int(saved.InformationInBytes.size()));
    auto back = PhotoManager::LoadPhotoSave(saved);
    ASSERT_TRUE(back);
    // Compares raw bytes, alpha included, so a loss in half-transparent pixels would show too.
    EXPECT_EQ(back->image().rgba, t->image().rgba);
    EXPECT_EQ(back->width(), 37);
    EXPECT_EQ(back->filterMode, FilterMode::Point);

    EXPECT_FALSE(PhotoManager::LoadPhotoSave(TextureSave{})) << "no pieces: nothing";
    TextureSave cut = saved;
    // Half of the first piece is dropped, so the joined data ends early; loading must give null,
    // not a partly decoded picture.
    cut.InformationInBytes[0] = cut.InformationInBytes[0].str().substr(0, cut.InformationInBytes[0].size() / 2);
    EXPECT_FALSE(PhotoManager::LoadPhotoSave(cut)) << "not a whole document";
}

TEST_F(Photos, APickArrivesShrunkIntoTheCacheAndTheTarget) {
    Use("gallery=" + Photo("Cat.png", 640, 480) + ",delay=0");
    auto* raw = SceneObject::Create("Icon")->AddComponent<RawImage>();
    pm->PickPhotoGallery("IconM1", raw);
    // Even with a delay of 0 the answer never lands inside the call itself.
    EXPECT_FALSE(raw->texture) << "the answer comes later";
    Frames(2);
    ASSERT_TRUE(raw->texture);
    EXPECT_EQ(raw->texture->width(), 64);
    EXPECT_EQ(raw->texture->height(), 48);
    // The cache and the widget share one texture object, not two equal copies.
    EXPECT_EQ(GUIManager::Instance()->GetTexture2D("IconM1"), raw->texture);
    EXPECT_EQ(pm->FinalPath, dir.File("Cat.png"));
}

TEST_F(Photos, CancelledMissingAndStalePicksChangeNothing) {
    int applied = 0;
    auto count = [&](const std::shared_ptr<Texture>&) { applied++; };
    Use("gallery=cancel,delay=0");
    pm->PickPhotoGallery("a", count);
    Use("gallery=" + dir.File("none.png") + ",delay=0");
    pm->PickPhotoGallery("b", count);
    Frames(2);
    EXPECT_EQ(applied, 0);
    EXPECT_FALSE(GUIManager::Instance()->GetTexture2D("b"));

    // Two picks before the first answer: only the latest lands.
    Use("gallery=" + Photo("One.png", 10, 10) + ",delay=0.1");
    std::string landed;
    pm->PickPhotoGallery("HeadM1", [&](const std::shared_ptr<Texture>&) { landed += "first;"; });
    Use("gallery=" + Photo("Two.png", 20, 10) + ",delay=0.1");
    pm->PickPhotoGallery("HeadM1", [&](const std::shared_ptr<Texture>& t) { landed += "second " + std::to_string(t->width()); });
    Frames(20);
    EXPECT_EQ(landed, "second 20");
    EXPECT_EQ(GUIManager::Instance()->GetTexture2D("HeadM1")->width(), 20);
}

TEST_F(Photos, PermissionOpensTheGalleryOnlyWhenGranted) {
    Use("permission=denied,gallery=" + Photo("P.png", 8, 8) + ",delay=0");
    auto* raw = SceneObject::Create("Icon")->AddComponent<RawImage>();
    pm->AskPermissionGal(raw);
    // Four frames rather than two leave room for the permission answer and a gallery answer after
    // it.
    Frames(4);
    EXPECT_EQ(pm->permissionGal, GalleryPermission::Denied);
    EXPECT_FALSE(raw->texture);
    // P.png was already written for the denied attempt, so only its path is needed here.
    Use("permission=granted,gallery=" + dir.File("P.png") + ",delay=0");
    pm->AskPermissionGal(raw);
    Frames(4);
    EXPECT_EQ(pm->permissionGal, GalleryPermission::Granted);
    ASSERT_TRUE(raw->texture);
    EXPECT_EQ(raw->texture->width(), 8);
}

}  // namespace
