#include "creator/popup_gallery.h"

#include <filesystem>
#include <utility>

#include "platform/assets/template.h"
#include "platform/services/stand_in_services.h"
#include "platform/widgets/button.h"
#include "platform/widgets/text.h"
#include "ui/popup_create.h"

PopupGallery* PopupGallery::Create(const std::vector<std::string>& files, std::function<void(std::string)> answer) {
    PopupGallery* p = CreatePopup(instance, "PopupGallery");
    if (!p) {
        // With no popup to show, the request is still answered, so the asker is not left waiting.
        answer("");
        return nullptr;
    }
    p->answer_ = std::move(answer);
    if (p->Empty) p->Empty->SetActive(files.empty());
    auto item = p->Content ? Template::Load(p->ItemTemplate) : nullptr;
    // Without a place or a template for the buttons the popup stays open, and Cancel can still
    // answer.
    if (!item) return p;
    for (size_t i = 0; i < files.size(); i++) {
        SceneObject* cell = item->Instantiate(p->Content.Get());
        std::string name = std::filesystem::path(files[i]).filename().string();
        cell->SetName("Photo_" + name);
        if (Transform* label = cell->transform()->Find("Label"))
            if (auto* t = label->gameObject()->GetComponent<Text>()) t->SetText(name);
        Ref<PopupGallery> self(p);
        if (auto* b = cell->GetComponent<Button>()) b->onClick.AddListener([self, path = files[i]] {
            if (self) self->Answer(path);
        });
    }
    return p;
}

void PopupGallery::Install() {
    StandInServices::Get().SetPicker([](const std::vector<std::string>& files, std::function<void(std::string)> a) {
        Create(files, std::move(a));
    });
}

void PopupGallery::Answer(const std::string& path) {
    // The callback is taken out before it runs. Closing can lead to OnDestroy, which would
    // otherwise find it still set and answer a second time with an empty path.
    auto answer = std::move(answer_);
    answer_ = nullptr;
    if (answer) answer(path);
    OnCloseBtnClick();
}

void PopupGallery::Cancel() { Answer(""); }

void PopupGallery::OnDestroy() {
    // Closed some other way: the request is answered as cancelled.
    if (answer_) std::exchange(answer_, nullptr)("");
}

REFLECT(PopupGallery, PopupBase, FIELD(Content), FIELD(ItemTemplate), FIELD(Empty), METHOD(Cancel))
