; greet_com.asm - a small DOS .COM program used as a sample input for the
; suite's tools.
;
; A .COM file is a raw memory image loaded at offset 100h of a single
; segment (CS = DS = ES = SS), so there is no header and nothing to relocate.
; The program walks a word table holding the offsets of its two texts and
; prints each with DOS function 09h, then exits with return code 0.
;
; Build: nasm -f bin -o greet.com greet_com.asm   (or ./build.sh)

        bits 16
        org 100h

start:
        cld                              ; LODSW must step forwards
        mov si, msg_table                ; SI walks the table of text offsets
        mov cx, MSG_COUNT
.next:
        lodsw                            ; AX = offset of the next text
        mov dx, ax
        mov ah, 09h                      ; DOS: print '$'-terminated string
        int 21h
        loop .next

        mov ax, 4C00h                    ; DOS: terminate, return code 0
        int 21h

; Offsets of the texts, in printing order.
msg_table:
        dw msg1, msg2
MSG_COUNT equ ($ - msg_table) / 2

msg1:   db 'Hello from the sample COM program!', 13, 10, '$'
msg2:   db 'Its texts are found through a word table.', 13, 10, '$'
