; The load a DOS demo puts on an emulator's window: in the 320 x 200 x 256 mode, wait for each
; vertical retrace and then fill the whole 64,000-byte screen with the next colour, until a key.
        org 100h

        mov ax, 0013h           ; BIOS: set the 320 x 200 x 256 mode
        int 10h
        mov ax, 0A000h
        mov es, ax
        xor bl, bl              ; this frame's colour

nextFrame:
        mov dx, 03DAh           ; input status 1: bit 3 is set during the vertical retrace
inRetrace:
        in al, dx
        test al, 8
        jnz inRetrace           ; let a retrace already under way end first
beforeRetrace:
        in al, dx
        test al, 8
        jz beforeRetrace

        xor di, di
        mov al, bl
        mov ah, bl
        mov cx, 32000           ; 64,000 bytes as words
        rep stosw
        inc bl

        mov ah, 01h             ; BIOS: is a key waiting?
        int 16h
        jz nextFrame

        mov ax, 0003h           ; back to text mode, and back to DOS
        int 10h
        ret
