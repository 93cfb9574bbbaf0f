#pragma once
// Platform component types the player and weapon components refer to. Only declared here so
// that headers stay light; the sources include the real platform headers.

namespace gs {
class Transform;
class GameObject;
class Text;
class Image;
class RawImage;
class Camera;
class Light;
class AudioSource;
class Animator;
class Animation;
class CharacterController;
class ParticleSystem;
class Rigidbody;
class Collider;
class Button;
class Scrollbar;
class Material;
class Texture;
class GraphicRaycaster;
class EventSystem;
class NavMeshAgent;
class Outline;
} // namespace gs
